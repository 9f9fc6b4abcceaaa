#pragma once

#include "Host/Documents/CHostDocuments.h"
#include "Platform/CarbonUI/CarbonWindows.h"

#include <functional>
#include <map>

namespace Host
{

// The editor's document windows in the Carbon window model: a window of the document class with
// the standard document attributes for each open document, shown and selected when the document
// opens, selected when it is activated, disposed when it closes. The window manager sends the
// window events plug-ins listen to. One at a time per document list; it takes the list's window hook.
class CHostDocumentWindows
{
public:
    explicit CHostDocumentWindows(CHostDocuments& documents);
    // Gives the hook back and disposes the windows still open.
    ~CHostDocumentWindows();
    CHostDocumentWindows(CHostDocumentWindows const&) = delete;
    CHostDocumentWindows& operator=(CHostDocumentWindows const&) = delete;

    // Null for a document without a window.
    WindowRef WindowOf(int32_t documentID) const;
    // The user hides or shows a document's window (the document stays open).
    void Hide(int32_t documentID);
    void Show(int32_t documentID);

    // The windows on the screen follow the model: told after each change of a document's window
    // (its window is already made, or already gone). Null stops it.
    using Observer = std::function<void(CHostDocuments::EWindowChange change, int32_t documentID)>;
    void SetObserver(Observer observer) { m_observer = std::move(observer); }
    // The user moved or resized the window: its content's new bounds on the screen.
    void SetContentBounds(int32_t documentID, Rect const& content);

private:
    void OnChange(CHostDocuments::EWindowChange change, CHostDocument const& document);
    void Open(CHostDocument const& document);

    CHostDocuments& m_documents;
    std::map<int32_t, WindowRef> m_windows;
    int m_opened = 0;
    Observer m_observer;
};

} // namespace Host
