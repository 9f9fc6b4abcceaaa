#pragma once

#include "Common/Code/General/CRefPtr.h"
#include "Common/Code/Photoshop/CDocumentColorInfo.h"
#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Core/DocumentStateManager/EDocumentStateDataType.h"
#include "Core/Geo/CGeoreferenceInfo.h"

#include <QRect>

#include <map>

namespace ORV::Core::DocumentStateManager
{

class CDocumentStateData;

// What the product keeps of one editor History entry. Copies share the data objects; a setter
// puts a new object in place, so the other states that shared the old one keep their value.
class CDocumentState
{
public:
    CDocumentState() = default;
    CDocumentState(CDocumentState const&) = default;
    // Takes every entry the other holds and its mark; entries only this one holds stay.
    CDocumentState& operator=(CDocumentState const& other);

    // True when the state changed (a null value always changes it).
    bool SetGeoreference(Geo::CGeoreferenceInfo const* georeference);
    bool SetSelection(QRect const* selection);
    bool SetGeometry(Common::Photoshop::CDocumentGeometry const* geometry);
    bool SetColorInfo(Common::Photoshop::CDocumentColorInfo const* colorInfo);

    // Null when the state holds no entry of the kind.
    Geo::CGeoreferenceInfo const* GetGeoreference() const;
    QRect const* GetSelection() const;
    Common::Photoshop::CDocumentGeometry const* GetGeometry() const;
    Common::Photoshop::CDocumentColorInfo const* GetColorInfo() const;

    // The state holds a georeference entry, whatever that georeference's own validity.
    bool IsValid() const;

    bool IsDeleted() const { return m_isDeleted; }
    void SetDeleted(bool deleted) { m_isDeleted = deleted; }

    template <class T> T const* GetDocumentStateData(EDocumentStateDataType type) const;
    template <class T> bool SetDocumentStateData(EDocumentStateDataType type, T const* value);
    // A new data object of the kind in place of the state's earlier one; an unknown kind throws
    // CExceptionUnknownEnum.
    CDocumentStateData& InsertNewDocumentStateData(EDocumentStateDataType type);

private:
    CDocumentStateData const* Find(EDocumentStateDataType type) const;

    std::map<EDocumentStateDataType, Common::CRefPtr> m_data;
    bool m_isDeleted = false;
};

} // namespace ORV::Core::DocumentStateManager
