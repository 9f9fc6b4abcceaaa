/*
 * Holds the open documents, orders them by activation, and describes them to callers. Two lists
 * share the document IDs: one keeps the records in opening order, the other has the active
 * document's ID at its end. Open, Close and Activate update these lists and report through Tell,
 * which passes the hook a copy. Answer resolves a reference to a record and has Describe write its
 * properties.
 */
#include "Host/Documents/CHostDocuments.h"

#include "Host/Documents/CDocumentObjects.h"

#include "Platform/Photoshop/PICodes.h"
#include "Platform/Photoshop/PIResults.h"

#include <algorithm>

namespace Host
{

int32_t CHostDocuments::Open(CHostDocument document)
{
    // IDs rise and are not reused after a close. Position relies on this for its binary search.
    document.id = m_nextID++;
    int32_t const id = document.id;
    m_documents.push_back(std::move(document));
    m_activation.push_back(id);
    // Both lists are complete before the hook runs, so it can look the document up. Opened comes
    // before activated because the window layer must have a window before it can select one.
    Tell(EWindowChange::eOpened, id);
    Tell(EWindowChange::eActivated, id);
    return id;
}

bool CHostDocuments::Close(int32_t id)
{
    if (Find(id) == nullptr)
        return false;
    // This is noted before the ID leaves the activation list, after which it could not be told.
    bool const wasActive = !m_activation.empty() && m_activation.back() == id;
    // The hook sees the document while it is still listed.
    Tell(EWindowChange::eClosed, id);
    // The position is looked up after the hook has run, since a hook that opens or closes
    // documents can make an earlier iterator invalid.
    m_documents.erase(Position(id));
    m_activation.erase(std::remove(m_activation.begin(), m_activation.end(), id), m_activation.end());
    // With activation order 101, 102, 103, closing 103 makes 102 active and reports it. Closing
    // 101 leaves 103 active, and no activation is sent.
    if (wasActive && !m_activation.empty())
        Tell(EWindowChange::eActivated, m_activation.back());
    return true;
}

bool CHostDocuments::Activate(int32_t id)
{
    if (Find(id) == nullptr)
        return false;
    // Activating the active document succeeds without telling the hook, so no repeated activation
    // is reported.
    if (!m_activation.empty() && m_activation.back() == id)
        return true;
    // The ID is taken out before it is added at the end, so it is listed once: 101, 102, 103
    // becomes 102, 103, 101 when 101 is activated.
    m_activation.erase(std::remove(m_activation.begin(), m_activation.end(), id), m_activation.end());
    m_activation.push_back(id);
    Tell(EWindowChange::eActivated, id);
    return true;
}

std::vector<CHostDocument>::iterator CHostDocuments::Position(int32_t id)
{
    // Documents are listed as they were opened, and each opened one takes a higher ID: the list
    // is sorted by ID, which a mosaic of thousands of documents looks up at every event.
    auto const found = std::lower_bound(m_documents.begin(), m_documents.end(), id,
                                        [](CHostDocument const& d, int32_t wanted) { return d.id < wanted; });
    // The search stops at the first ID not below the wanted one, which may be a later document:
    // with 101 and 103 listed, looking for 102 stops at 103 and must count as unknown.
    return found != m_documents.end() && found->id == id ? found : m_documents.end();
}

// The pointer leads into the vector, so opening or closing a document can invalidate it. Keep the
// ID across such calls and look it up again.
CHostDocument* CHostDocuments::Find(int32_t id)
{
    auto const found = Position(id);
    return found == m_documents.end() ? nullptr : &*found;
}

CHostDocument const* CHostDocuments::Find(int32_t id) const
{
    // Position is not const, but the lookup changes nothing; the cast lets both versions share it.
    return const_cast<CHostDocuments*>(this)->Find(id);
}

CHostDocument const* CHostDocuments::Active() const
{
    return m_activation.empty() ? nullptr : Find(m_activation.back());
}

int32_t CHostDocuments::IndexOf(int32_t id) const
{
    CHostDocument const* const found = Find(id);
    // The distance from the start of the vector is the 0-based position: the second document gives
    // 1, plus 1 for the index 2.
    return found == nullptr ? 0 : static_cast<int32_t>(found - m_documents.data() + 1);
}

std::vector<int32_t> CHostDocuments::IDs() const
{
    std::vector<int32_t> ids;
    for (CHostDocument const& document : m_documents)
        ids.push_back(document.id);
    return ids;
}

void CHostDocuments::Tell(EWindowChange change, int32_t id) const
{
    CHostDocument const* const document = Find(id);
    // An unknown ID is passed over silently, as is any change while no hook is set.
    if (m_hook && document != nullptr)
    {
        // A copy: the hook may open or close documents itself.
        CHostDocument const copy = *document;
        m_hook(change, copy);
    }
}

CHostDocument const* CHostDocuments::Resolve(CReference::Part const& part) const
{
    switch (part.form)
    {
    case kPIFormIdentifier:
        return Find(static_cast<int32_t>(part.identifier));
    case kPIFormIndex:
        // The index is checked against 1 before it is reduced, so 0 cannot wrap round to a huge
        // position.
        if (part.index >= 1 && part.index <= m_documents.size())
            return &m_documents[part.index - 1];
        return nullptr;
    case kPIFormEnumerated:
        if (part.enumType == kPIEnumOrdinal && part.enumValue == kPIEnumTarget)
            return Active();
        return nullptr;
    default:
        return nullptr;
    }
}

PIResult CHostDocuments::Answer(CReference const& object, CDescriptor& properties) const
{
    if (object.IsEmpty())
        return kPIReferenceNotFound;
    CHostDocument const* const document = Resolve(object.First());
    if (document == nullptr)
        return kPIReferenceNotFound;
    // The index is worked out from the record, because a document found by ID or as the target
    // comes without one.
    Describe(*document, IndexOf(document->id), properties);
    return kPINoError;
}

void CHostDocuments::Describe(CHostDocument const& document, int32_t index, CDescriptor& properties)
{
    properties.Put('DocI', CValue::Integer(document.id));
    properties.Put('ItmI', CValue::Integer(index));
    properties.Put('Ttl ', CValue::Text(document.title));
    properties.Put('IsDr', CValue::Boolean(document.dirty));
    properties.Put('Md  ', CValue::Enumerated('Md  ', document.mode));
    properties.Put('Dpth', CValue::Integer(document.depth));
    // Layers other than the background; the basic record has the background alone.
    properties.Put('NmbL', CValue::Integer(0));
    properties.Put('NmbO', CValue::Integer(document.ColorChannelCount()));
    properties.Put('Rslt', CValue::UnitFloat(kPIUnitDensity, document.resolution));
    // Sizes are given in points, not pixels: 1000 pixels at 72 per inch give 1000.0, at 144 they
    // give 500.0.
    properties.Put('Wdth', CValue::UnitFloat(kPIUnitDistance, document.PixelsToDistance(document.width)));
    properties.Put('Hght', CValue::UnitFloat(kPIUnitDistance, document.PixelsToDistance(document.height)));
    // Format and path are left out when empty, so a document that was never saved has no 'FilR'
    // key.
    if (!document.format.empty())
        properties.Put('Fmt ', CValue::Text(document.format));
    if (!document.path.empty())
        properties.Put('FilR', CValue::Alias(document.path));
    // Content properties are added after the basic ones; a document without content is described
    // by its record alone.
    if (document.content)
        CDocumentObjects::DescribeContent(*document.content, properties);
}

PIResult CHostDocuments::TakeSaveAnswer()
{
    // No queued answer counts as consent, the same code as a queued 0.
    if (m_saveAnswers.empty())
        return kPINoError;
    PIResult const answer = m_saveAnswers.front();
    m_saveAnswers.pop_front();
    return answer;
}

} // namespace Host
