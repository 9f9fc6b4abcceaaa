/*
 * Stores the values of one History state in a map from kind to a shared, reference-counted data
 * object. The typed setters and getters pass their kind to two templates, which work on untyped
 * pointers through Find. A setter compares first and, on a difference, has
 * InsertNewDocumentStateData put a fresh object in the map before filling it. Objects already in
 * the map are not modified, which is what lets copied states share them.
 */
#include "Core/DocumentStateManager/CDocumentState.h"

#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Core/DocumentStateManager/CColorStateData.h"
#include "Core/DocumentStateManager/CGeometryStateData.h"
#include "Core/DocumentStateManager/CGeoreferenceStateData.h"
#include "Core/DocumentStateManager/CSelectionStateData.h"

namespace ORV::Core::DocumentStateManager
{

using Common::Photoshop::CDocumentColorInfo;
using Common::Photoshop::CDocumentGeometry;

CDocumentState& CDocumentState::operator=(CDocumentState const& other)
{
    if (this == &other)
        return *this;
    // Entries are merged one by one: a state with a georeference and a selection, assigned from
    // one with just a georeference, takes that georeference and keeps its own selection. The data
    // objects are shared, not cloned.
    for (auto const& [type, data] : other.m_data)
        m_data[type] = data;
    m_isDeleted = other.m_isDeleted;
    return *this;
}

CDocumentStateData const* CDocumentState::Find(EDocumentStateDataType type) const
{
    auto const found = m_data.find(type);
    // A null pointer in the map counts as no entry, so callers need just one test.
    if (found == m_data.end() || !found->second)
        return nullptr;
    return static_cast<CDocumentStateData const*>(found->second.Get());
}

template <class T> T const* CDocumentState::GetDocumentStateData(EDocumentStateDataType type) const
{
    CDocumentStateData const* const data = Find(type);
    // The cast from void is unchecked: T must be the value type that the data class of this kind
    // stores.
    return data != nullptr ? static_cast<T const*>(data->GetData()) : nullptr;
}

template <class T> bool CDocumentState::SetDocumentStateData(EDocumentStateDataType type, T const* value)
{
    CDocumentStateData const* const held = Find(type);
    // IsEqual is false for null, so a null value always goes on to store the empty value. The
    // return also covers a value that is the held object itself, which the insertion below could
    // delete before SetData reads it.
    if (held != nullptr && held->IsEqual(value))
        return false;
    InsertNewDocumentStateData(type).SetData(value);
    return true;
}

CDocumentStateData& CDocumentState::InsertNewDocumentStateData(EDocumentStateDataType type)
{
    CDocumentStateData* data = nullptr;
    // A new kind needs a case here, with a data class whose value type matches the kind's setter
    // and getter.
    switch (type)
    {
    case eDocumentStateDataGeoreference:
        data = new CGeoreferenceStateData;
        break;
    case eDocumentStateDataSelection:
        data = new CSelectionStateData;
        break;
    case eDocumentStateDataGeometry:
        data = new CGeometryStateData;
        break;
    case eDocumentStateDataColorInfo:
        data = new CColorStateData;
        break;
    default:
        // Thrown before the map is touched, so the state keeps its entries.
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    }
    // The map now holds the new object and drops its share of the old one; pointers from earlier
    // getter calls may dangle if no other state holds that old object.
    m_data[type] = Common::CRefPtr(data);
    return *data;
}

bool CDocumentState::SetGeoreference(Geo::CGeoreferenceInfo const* georeference)
{
    return SetDocumentStateData(eDocumentStateDataGeoreference, georeference);
}

bool CDocumentState::SetSelection(QRect const* selection)
{
    return SetDocumentStateData(eDocumentStateDataSelection, selection);
}

bool CDocumentState::SetGeometry(CDocumentGeometry const* geometry)
{
    return SetDocumentStateData(eDocumentStateDataGeometry, geometry);
}

bool CDocumentState::SetColorInfo(CDocumentColorInfo const* colorInfo)
{
    return SetDocumentStateData(eDocumentStateDataColorInfo, colorInfo);
}

Geo::CGeoreferenceInfo const* CDocumentState::GetGeoreference() const
{
    return GetDocumentStateData<Geo::CGeoreferenceInfo>(eDocumentStateDataGeoreference);
}

QRect const* CDocumentState::GetSelection() const
{
    return GetDocumentStateData<QRect>(eDocumentStateDataSelection);
}

CDocumentGeometry const* CDocumentState::GetGeometry() const
{
    return GetDocumentStateData<CDocumentGeometry>(eDocumentStateDataGeometry);
}

CDocumentColorInfo const* CDocumentState::GetColorInfo() const
{
    return GetDocumentStateData<CDocumentColorInfo>(eDocumentStateDataColorInfo);
}

bool CDocumentState::IsValid() const
{
    // Setting a null georeference also makes the state valid, since it stores an entry with the
    // empty value.
    return Find(eDocumentStateDataGeoreference) != nullptr;
}

} // namespace ORV::Core::DocumentStateManager
