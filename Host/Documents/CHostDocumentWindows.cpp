/*
 * Keeps one map from document ID to Carbon window in step with the document list. The constructor
 * takes the list's window hook, and OnChange then creates, selects or disposes windows as the list
 * reports changes, telling the observer last. The user's actions on a window go through WindowOf,
 * so they act on the window held for that document. The document list must outlive this object,
 * which refers to it until the destructor has given the hook back.
 */
#include "Host/Documents/CHostDocumentWindows.h"

#include "Platform/CarbonUI/CWindowModel.h"

#include <algorithm>

namespace Host
{
namespace
{
// New windows cascade from the top-left of the screen.
constexpr short kFirstLeft = 40;
constexpr short kFirstTop = 60;
constexpr short kCascadeStep = 24;
constexpr short kCascadeCount = 10;
constexpr int kMaxSide = 800;

short Side(int32_t pixels)
{
    // A document of 3000 by 20 pixels gets content of 800 by 64. The limits also keep the sums in
    // Open within a short.
    return static_cast<short>(std::clamp<int32_t>(pixels, 64, kMaxSide));
}
} // namespace

CHostDocumentWindows::CHostDocumentWindows(CHostDocuments& documents) : m_documents(documents)
{
    // The hook holds this object's address. It reports changes from now on, so documents already
    // in the list get no window here.
    m_documents.SetWindowHook(
        [this](CHostDocuments::EWindowChange change, CHostDocument const& document) { OnChange(change, document); });
}

CHostDocumentWindows::~CHostDocumentWindows()
{
    // The hook goes first, so that a change in the list can no longer reach this object while its
    // windows are disposed.
    m_documents.SetWindowHook(nullptr);
    for (auto const& [id, window] : m_windows)
        DisposeWindow(window);
}

WindowRef CHostDocumentWindows::WindowOf(int32_t documentID) const
{
    auto const found = m_windows.find(documentID);
    return found == m_windows.end() ? nullptr : found->second;
}

void CHostDocumentWindows::Hide(int32_t documentID)
{
    HideWindow(WindowOf(documentID));
}

void CHostDocumentWindows::Show(int32_t documentID)
{
    ShowWindow(WindowOf(documentID));
}

void CHostDocumentWindows::SetContentBounds(int32_t documentID, Rect const& content)
{
    if (WindowRef const window = WindowOf(documentID))
        SetWindowBounds(window, kWindowContentRgn, &content);
}

void CHostDocumentWindows::Open(CHostDocument const& document)
{
    // The count is of documents opened, not of windows still open. Offsets run from 0 to 216, and
    // the eleventh window starts at the first position again.
    short const offset = static_cast<short>((m_opened++ % kCascadeCount) * kCascadeStep);
    short const left = static_cast<short>(kFirstLeft + offset);
    short const top = static_cast<short>(kFirstTop + offset);
    // A Rect is ordered top, left, bottom, right: a first document 500 wide and 300 high gets {60,
    // 40, 360, 540}.
    Rect const content = {top, left, static_cast<short>(top + Side(document.height)),
                          static_cast<short>(left + Side(document.width))};
    WindowRef window = nullptr;
    // On failure the document stays open without a map entry, and WindowOf gives null for it.
    if (CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &content, &window) != noErr)
        return;
    CarbonUI::CWindowModel::Instance().SetTitle(window, document.title);
    // The window is entered before it is shown, so whatever reacts to the showing can already find
    // it by ID.
    m_windows[document.id] = window;
    ShowWindow(window);
}

void CHostDocumentWindows::OnChange(CHostDocuments::EWindowChange change, CHostDocument const& document)
{
    switch (change)
    {
    case CHostDocuments::EWindowChange::eOpened:
        // Selecting is left to the eActivated change, which the list sends right after eOpened.
        Open(document);
        break;
    case CHostDocuments::EWindowChange::eActivated:
        SelectWindow(WindowOf(document.id));
        break;
    case CHostDocuments::EWindowChange::eClosed:
    {
        auto const found = m_windows.find(document.id);
        // This leaves the switch alone: the observer is still told that a document without a
        // window has closed.
        if (found == m_windows.end())
            break;
        WindowRef const window = found->second;
        // The entry is removed before the window is disposed, so a lookup made during the disposal
        // gets null and not a window that is going away.
        m_windows.erase(found);
        DisposeWindow(window);
        break;
    }
    }
    if (m_observer)
        m_observer(change, document.id);
}

} // namespace Host
