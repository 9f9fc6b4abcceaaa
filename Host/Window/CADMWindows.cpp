#include "Host/Window/CADMWindows.h"

#include <QScreen>

namespace Host::Window
{

namespace
{
constexpr int kRedrawInterval = 100;
}

CADMWindows::CADMWindows(CADMModel& model, CADMDialogView::PictureFinder pictures, QWidget* parent)
    : m_model(model), m_pictures(std::move(pictures)), m_parent(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &CADMWindows::Refresh);
    m_timer.start(kRedrawInterval);
}

CADMWindows::~CADMWindows()
{
    for (auto const& [dialog, view] : m_views)
        delete view;
}

void CADMWindows::Refresh()
{
    std::map<ADMDialogRef, CADMDialogView*> kept;
    for (ADMDialogRef const dialog : m_model.Dialogs())
    {
        _Opaque_ADMDialog const* live = m_model.FindDialog(dialog);
        // A modal dialog is run by the dialog manager's runner, not drawn here.
        if (live == nullptr || live->modal)
            continue;
        auto const found = m_views.find(dialog);
        CADMDialogView* view = nullptr;
        if (found != m_views.end())
        {
            view = found->second;
            m_views.erase(found);
            if (!view->Sync())
            {
                delete view;
                continue;
            }
        }
        else
            view = new CADMDialogView(m_model, dialog, m_pictures, m_parent);
        if (live->visible && m_parent != nullptr && m_parent->isVisible() && m_placed.insert(dialog).second)
        {
            KeepClearOfParent(dialog);
            view->Sync();
        }
        kept[dialog] = view;
    }
    for (auto const& [dialog, view] : m_views)
        delete view;
    m_views = std::move(kept);
}

void CADMWindows::KeepClearOfParent(ADMDialogRef dialog)
{
    _Opaque_ADMDialog const* live = m_model.FindDialog(dialog);
    if (live == nullptr)
        return;
    QRect const window = m_parent->frameGeometry();
    QRect const bounds(QPoint(live->bounds.left, live->bounds.top), QPoint(live->bounds.right - 1, live->bounds.bottom - 1));
    QRect placed = bounds;
    if (bounds.intersects(window))
        placed.moveTopLeft(QPoint(window.right() + 1, window.top()));
    placed = InsideScreen(placed, m_parent->screen() != nullptr ? m_parent->screen()->availableGeometry() : QRect());
    if (placed.topLeft() != bounds.topLeft())
        m_model.MoveDialog(dialog, placed.left(), placed.top());
}

QRect CADMWindows::InsideScreen(QRect bounds, QRect const& screen)
{
    if (screen.isEmpty())
        return bounds;
    // Over the window rather than off the screen: the right and bottom edges first, so that the
    // title bar stays in reach when the palette is larger than the screen.
    if (bounds.right() > screen.right())
        bounds.moveRight(screen.right());
    if (bounds.bottom() > screen.bottom())
        bounds.moveBottom(screen.bottom());
    if (bounds.left() < screen.left())
        bounds.moveLeft(screen.left());
    if (bounds.top() < screen.top())
        bounds.moveTop(screen.top());
    return bounds;
}

CADMDialogView* CADMWindows::ViewOf(ADMDialogRef dialog) const
{
    auto const found = m_views.find(dialog);
    return found == m_views.end() ? nullptr : found->second;
}

std::vector<CADMDialogView*> CADMWindows::Views() const
{
    std::vector<CADMDialogView*> views;
    for (auto const& [dialog, view] : m_views)
        views.push_back(view);
    return views;
}

} // namespace Host::Window
