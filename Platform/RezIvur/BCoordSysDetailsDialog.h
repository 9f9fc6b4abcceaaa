#pragma once

#include "Platform/RezIvur/BCoordSys.h"

#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace RezIvur
{

// The details of a coordinate system as PROJ knows them, shown read-only in a modal dialog that
// runs through Kozavir::QtDialogs::CDialogRunner. A line that does not apply (no projection
// method for a geographic system, no area of use) reads "None".
class BCoordSysDetailsDialog
{
public:
    static constexpr char kDialogName[] = "coordSysDetailsDialog";
    static constexpr char kNameField[] = "coordSysNameField";
    static constexpr char kKindField[] = "coordSysKindField";
    static constexpr char kDatumField[] = "coordSysDatumField";
    static constexpr char kEllipsoidField[] = "coordSysEllipsoidField";
    static constexpr char kMethodField[] = "coordSysMethodField";
    static constexpr char kParameterTable[] = "coordSysParameterTable";
    static constexpr char kUnitsField[] = "coordSysUnitsField";
    static constexpr char kAreaField[] = "coordSysAreaField";
    static constexpr char kWKTText[] = "coordSysWKTText";

    struct SDetails
    {
        QString name;
        QString kind;
        QString datum;
        QString ellipsoid;
        QString method;
        std::vector<std::pair<QString, QString>> parameters; // name, value with its unit
        QString units;
        QString area;
        QString wkt;
    };

    // Throws BKozavirException when the system is not valid.
    static SDetails Describe(BCoordSys const& coordSys);
    static void Show(BCoordSys const& coordSys, QWidget* parent);
};

} // namespace RezIvur
