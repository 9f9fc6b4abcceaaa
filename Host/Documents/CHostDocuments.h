#pragma once

#include "Host/Engine/CDescriptor.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Engine/CReference.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Host
{

// The editor's open documents in index order (the order they were opened) and which one is
// active, answering the document class 'Dcmn' by ID, by index and as the target. Opening,
// activating and closing tell the window hook, so the editor's windows follow the documents.
class CHostDocuments
{
public:
    enum class EWindowChange
    {
        eOpened,
        eActivated,
        eClosed
    };
    using WindowHook = std::function<void(EWindowChange change, CHostDocument const& document)>;

    // IDs start here, so that no ID is also a plausible index.
    static constexpr int32_t kFirstID = 101;

    // Adds the document with a new ID (its own is ignored) and makes it active; returns the ID.
    int32_t Open(CHostDocument document);
    // The document after the closed one in activation order becomes active. False for an unknown ID.
    bool Close(int32_t id);
    bool Activate(int32_t id);

    CHostDocument* Find(int32_t id);
    CHostDocument const* Find(int32_t id) const;
    // Null when no document is open.
    CHostDocument const* Active() const;
    std::size_t Count() const { return m_documents.size(); }
    // 1-based; 0 for an unknown ID.
    int32_t IndexOf(int32_t id) const;
    std::vector<int32_t> IDs() const;
    // The counter the documents' History palettes take entry IDs from, so that IDs are unique.
    std::shared_ptr<uint32_t> HistoryIds() const { return m_historyIds; }

    // The user's answers to the editor's save dialog, taken in order by the saves of the current
    // document that name no file: 0 saves it in place, -128 cancels, any other code is the error the
    // save fails with. Without a queued answer such a save goes ahead.
    void QueueSaveAnswer(PIResult answer) { m_saveAnswers.push_back(answer); }
    PIResult TakeSaveAnswer();

    // Only one hook: the editor's window layer. Null removes it.
    void SetWindowHook(WindowHook hook) { m_hook = std::move(hook); }

    // The properties of the document the first part names: by ID, by 1-based index, or the
    // target. -25922 when there is no such document.
    PIResult Answer(CReference const& object, CDescriptor& properties) const;
    static void Describe(CHostDocument const& document, int32_t index, CDescriptor& properties);

private:
    CHostDocument const* Resolve(CReference::Part const& part) const;
    // end() for an unknown ID.
    std::vector<CHostDocument>::iterator Position(int32_t id);
    void Tell(EWindowChange change, int32_t id) const;

    std::vector<CHostDocument> m_documents;
    // Most recently activated last.
    std::vector<int32_t> m_activation;
    int32_t m_nextID = kFirstID;
    WindowHook m_hook;
    std::shared_ptr<uint32_t> m_historyIds = std::make_shared<uint32_t>(1);
    std::deque<PIResult> m_saveAnswers;
};

} // namespace Host
