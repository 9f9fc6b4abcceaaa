/*
 * Turns a coordinate system into display text and shows it in a modal Qt dialog. Describe makes
 * all the PROJ queries and fills an SDetails; Show builds its widgets from that alone, so an
 * invalid system throws before any widget exists. Name, type, area and WKT come from the whole
 * system, while datum, ellipsoid, method and units come from its horizontal part. Most values PROJ
 * cannot supply appear as "None".
 */
#include "Platform/RezIvur/BCoordSysDetailsDialog.h"

#include "Platform/Kozavir/CDialogRunner.h"
#include "Platform/Kozavir/CProjContext.h"
#include "Platform/Kozavir/CProjObject.h"
#include "Platform/RezIvur/BKozavirException.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <proj.h>

#include <memory>

namespace RezIvur
{

namespace
{

QString const kNone = QStringLiteral("None");

PJ_CONTEXT* Context()
{
    return Kozavir::CProjContext::Get();
}

// Null and empty text both become "None", so the helpers can pass on PROJ's strings without
// testing them.
QString Text(char const* text)
{
    return text != nullptr && *text != '\0' ? QString::fromUtf8(text) : kNone;
}

QString NameOf(PJ const* object)
{
    return object != nullptr ? Text(proj_get_name(object)) : kNone;
}

// A bound system is named as such here, whereas BCoordSys::GetKindName names the system it binds.
// Kinds not listed, such as temporal, show as "Other".
QString KindOf(PJ_TYPE type)
{
    switch (type)
    {
    case PJ_TYPE_GEOGRAPHIC_2D_CRS:
        return QStringLiteral("Geographic 2D");
    case PJ_TYPE_GEOGRAPHIC_3D_CRS:
        return QStringLiteral("Geographic 3D");
    case PJ_TYPE_GEOCENTRIC_CRS:
        return QStringLiteral("Geocentric");
    case PJ_TYPE_PROJECTED_CRS:
        return QStringLiteral("Projected");
    case PJ_TYPE_COMPOUND_CRS:
        return QStringLiteral("Compound");
    case PJ_TYPE_VERTICAL_CRS:
        return QStringLiteral("Vertical");
    case PJ_TYPE_BOUND_CRS:
        return QStringLiteral("Bound");
    case PJ_TYPE_ENGINEERING_CRS:
        return QStringLiteral("Engineering");
    default:
        return QStringLiteral("Other");
    }
}

QString EllipsoidOf(PJ* crs)
{
    Kozavir::CProjObject const ellipsoid(proj_get_ellipsoid(Context(), crs));
    if (!ellipsoid)
        return kNone;
    double semiMajor = 0.0, semiMinor = 0.0, inverseFlattening = 0.0;
    int computed = 0;
    QString text = NameOf(ellipsoid.Get());
    // Twelve significant digits keep the usual flattening whole: WGS 84 reads "WGS 84 (a =
    // 6378137.000 m, 1/f = 298.257223563)". If PROJ gives no parameters, the name stands alone.
    if (proj_ellipsoid_get_parameters(Context(), ellipsoid.Get(), &semiMajor, &semiMinor, &computed, &inverseFlattening))
        text += QStringLiteral(" (a = %1 m, 1/f = %2)").arg(semiMajor, 0, 'f', 3).arg(inverseFlattening, 0, 'g', 12);
    return text;
}

// Fills method and parameters from the system's defining conversion. A geographic system has none,
// so details is left untouched and the caller must have set the method beforehand.
void AddMethod(PJ* crs, BCoordSysDetailsDialog::SDetails& details)
{
    Kozavir::CProjObject const conversion(proj_crs_get_coordoperation(Context(), crs));
    if (!conversion)
        return;
    char const* methodName = nullptr;
    if (proj_coordoperation_get_method_info(Context(), conversion.Get(), &methodName, nullptr, nullptr))
        details.method = Text(methodName);
    int const count = proj_coordoperation_get_param_count(Context(), conversion.Get());
    for (int index = 0; index < count; ++index)
    {
        char const* name = nullptr;
        double value = 0.0;
        char const* unitName = nullptr;
        // A parameter PROJ cannot read is left out, so the table may have fewer rows than count.
        if (!proj_coordoperation_get_param(Context(), conversion.Get(), index, &name, nullptr, nullptr, &value, nullptr,
                                           nullptr, &unitName, nullptr, nullptr, nullptr))
            continue;
        QString shown = QString::number(value, 'g', 15);
        // PROJ calls the unit of a pure ratio "unity", which is not shown: a scale factor reads
        // "0.9996", a false easting "500000 metre".
        if (unitName != nullptr && *unitName != '\0' && QString::fromUtf8(unitName) != QStringLiteral("unity"))
            shown += QLatin1Char(' ') + QString::fromUtf8(unitName);
        details.parameters.emplace_back(Text(name), shown);
    }
}

// Reads the first axis only and lets it speak for the whole system.
QString UnitsOf(PJ* crs)
{
    Kozavir::CProjObject const cs(proj_crs_get_coordinate_system(Context(), crs));
    if (!cs || proj_cs_get_axis_count(Context(), cs.Get()) < 1)
        return kNone;
    char const* unitName = nullptr;
    if (!proj_cs_get_axis_info(Context(), cs.Get(), 0, nullptr, nullptr, nullptr, nullptr, &unitName, nullptr, nullptr))
        return kNone;
    return Text(unitName);
}

QString AreaOf(PJ* crs)
{
    double west = 0.0, south = 0.0, east = 0.0, north = 0.0;
    char const* name = nullptr;
    // PROJ can succeed and still write -1000 for unknown bounds, so both are tested.
    if (!proj_get_area_of_use(Context(), crs, &west, &south, &east, &north, &name) || west == -1000.0)
        return kNone;
    // Bounds are shown as PROJ gives them: an area over the 180° meridian has E below W, unlike
    // the result of GetGeodeticExtents.
    QString const bounds = QStringLiteral("W %1, S %2, E %3, N %4").arg(west).arg(south).arg(east).arg(north);
    return name != nullptr && *name != '\0' ? QString::fromUtf8(name) + QStringLiteral(" (") + bounds + QLatin1Char(')') : bounds;
}

// The parent widget owns the label. Its text can be selected for copying, and it wraps because
// area descriptions can be long.
QLabel* Field(QString const& text, char const* objectName, QWidget* parent)
{
    auto* const label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

BCoordSysDetailsDialog::SDetails BCoordSysDetailsDialog::Describe(BCoordSys const& coordSys)
{
    if (!coordSys.IsValid())
        throw BKozavirException(L"BCoordSysDetailsDialog::Describe", L"The coordinate system is not valid.");
    // Borrowed from coordSys, which must outlive its use here; it is not to be destroyed.
    PJ* const crs = coordSys.GetGCCoordSys().GetPJ();
    SDetails details;
    details.name = NameOf(crs);
    details.kind = KindOf(proj_get_type(crs));
    Kozavir::CProjObject const horizontal = coordSys.GetHorizontalPart();
    // Falls back to the whole system when no horizontal part can be extracted.
    PJ* const described = horizontal ? horizontal.Get() : crs;
    // The forced form also returns a datum where the system is defined on a datum ensemble, as
    // current WGS 84 definitions are; the plain query would give null there.
    Kozavir::CProjObject const datum(proj_crs_get_datum_forced(Context(), described));
    details.datum = NameOf(datum.Get());
    details.ellipsoid = EllipsoidOf(described);
    // Set before AddMethod, which returns early for a system without a conversion.
    details.method = kNone;
    AddMethod(described, details);
    details.units = UnitsOf(described);
    details.area = AreaOf(crs);
    details.wkt = QString::fromStdWString(coordSys.ToWKT(BCoordSys::kWKT2).ToWString());
    // Queries that found nothing may have left an error behind; clearing it keeps it out of later
    // messages that read the last error text.
    Kozavir::CProjContext::ClearError();
    return details;
}

void BCoordSysDetailsDialog::Show(BCoordSys const& coordSys, QWidget* parent)
{
    SDetails const details = Describe(coordSys);
    // The unique_ptr owns the dialog, and the dialog owns the widgets parented to it, so
    // everything goes when Show returns or throws.
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setObjectName(kDialogName);
    dialog->setWindowTitle(QStringLiteral("Coordinate System Details"));
    dialog->setModal(true);
    auto* const layout = new QVBoxLayout(dialog.get());
    // Created without a parent; addLayout below hands it to the dialog's layout.
    auto* const form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), Field(details.name, kNameField, dialog.get()));
    form->addRow(QStringLiteral("Type:"), Field(details.kind, kKindField, dialog.get()));
    form->addRow(QStringLiteral("Datum:"), Field(details.datum, kDatumField, dialog.get()));
    form->addRow(QStringLiteral("Ellipsoid:"), Field(details.ellipsoid, kEllipsoidField, dialog.get()));
    form->addRow(QStringLiteral("Projection method:"), Field(details.method, kMethodField, dialog.get()));
    form->addRow(QStringLiteral("Units:"), Field(details.units, kUnitsField, dialog.get()));
    form->addRow(QStringLiteral("Area of use:"), Field(details.area, kAreaField, dialog.get()));
    layout->addLayout(form);

    // The row count is fixed here from the parameters, so each setItem below finds its row. A
    // system without a conversion gives an empty table.
    auto* const parameters = new QTableWidget(static_cast<int>(details.parameters.size()), 2, dialog.get());
    parameters->setObjectName(kParameterTable);
    parameters->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Value")});
    parameters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    parameters->horizontalHeader()->setStretchLastSection(true);
    for (std::size_t row = 0; row < details.parameters.size(); ++row)
    {
        // The table takes ownership of the items.
        parameters->setItem(static_cast<int>(row), 0, new QTableWidgetItem(details.parameters[row].first));
        parameters->setItem(static_cast<int>(row), 1, new QTableWidgetItem(details.parameters[row].second));
    }
    layout->addWidget(parameters);

    auto* const wkt = new QPlainTextEdit(details.wkt, dialog.get());
    wkt->setObjectName(kWKTText);
    wkt->setReadOnly(true);
    layout->addWidget(wkt);

    auto* const buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog.get());
    layout->addWidget(buttons);
    // Connected before the dialog runs, so that OK closes it.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    Kozavir::QtDialogs::CDialogRunner::Run(*dialog);
}

} // namespace RezIvur
