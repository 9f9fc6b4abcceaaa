#include "Host/Window/CEditorWindow.h"

#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CNotifierList.h"
#include "Host/Engine/CReference.h"
#include "Host/Engine/CValue.h"
#include "Host/Window/CDocumentSubWindow.h"
#include "Host/Window/CDocumentView.h"
#include "Host/Window/CHistoryDock.h"
#include "Host/Window/CLayersDock.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/Photoshop/PICodes.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace Host::Window
{

namespace
{

// The Mac modifiers a key press of this machine stands for: Control is the command key here.
UInt32 MacModifiers(Qt::KeyboardModifiers modifiers)
{
    UInt32 mac = 0;
    if (modifiers & Qt::ControlModifier)
        mac |= cmdKey;
    if (modifiers & Qt::ShiftModifier)
        mac |= shiftKey;
    if (modifiers & Qt::AltModifier)
        mac |= optionKey;
    if (modifiers & Qt::MetaModifier)
        mac |= controlKey;
    return mac;
}

// The character code of the key; 0 for a key without one.
char MacCharacter(QKeyEvent const& event)
{
    int const key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<char>((event.modifiers() & Qt::ShiftModifier ? 'A' : 'a') + (key - Qt::Key_A));
    switch (key)
    {
    case Qt::Key_Tab:
        return '\t';
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return '\r';
    case Qt::Key_Escape:
        return 0x1b;
    default:
        break;
    }
    QString const text = event.text();
    return text.size() == 1 && text.at(0).unicode() > 0x1f && text.at(0).unicode() < 0x7f ? static_cast<char>(text.at(0).unicode()) : 0;
}

} // namespace

CEditorWindow::CEditorWindow(CHostEngine& engine, CHostDocumentWindows& windows, CWindowCommands& commands, CEditorCommands& editorCommands)
    : m_engine(engine), m_windows(windows), m_commands(commands), m_editorCommands(editorCommands),
      m_listener(engine.AddPlugin("orvella-host window", "")), m_area(new QMdiArea(this)),
      m_history(new CHistoryDock(engine, this)), m_layers(new CLayersDock(engine, this))
{
    setObjectName("editorWindow");
    setWindowTitle("orvella-host");
    m_area->setObjectName("documentArea");
    setCentralWidget(m_area);
    m_area->installEventFilter(this);
    m_area->viewport()->installEventFilter(this);
    addDockWidget(Qt::RightDockWidgetArea, m_history);
    addDockWidget(Qt::RightDockWidgetArea, m_layers);
    connect(m_history, &CHistoryDock::Played, this, &CEditorWindow::Refresh);
    connect(m_layers, &CLayersDock::Played, this, &CEditorWindow::Refresh);
    connect(m_area, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* window) { OnSubWindowActivated(dynamic_cast<CDocumentSubWindow*>(window)); });
    m_windows.SetObserver([this](CHostDocuments::EWindowChange change, int32_t id) { OnWindowChange(change, id); });
    m_engine.Notifiers().Add(m_listener, kPIEventAll, Heard, this);
    m_commands.SetWindowCommandHandler([this](MenuCommand command) {
        if (command == CWindowCommands::kQuit)
            QTimer::singleShot(0, this, [this] { Quit(); });
        else if (command == CWindowCommands::kShowHistory)
            m_history->setVisible(!m_history->isVisible());
        else if (command == CWindowCommands::kShowLayers)
            m_layers->setVisible(!m_layers->isVisible());
    });
    // Documents open before the window came.
    for (int32_t const id : m_engine.Documents().IDs())
        OpenSubWindow(id);
    RebuildMenus();
    Refresh();
}

CEditorWindow::~CEditorWindow()
{
    // The document windows go after this window's own members: nothing they do may reach it then.
    m_area->disconnect(this);
    m_history->disconnect(this);
    m_layers->disconnect(this);
    for (auto const& [id, window] : m_subWindows)
        window->Detach();
    m_commands.SetWindowCommandHandler(nullptr);
    m_windows.SetObserver(nullptr);
    m_engine.Notifiers().Remove(m_listener, kPIEventAll);
}

void CEditorWindow::Heard(PIFourCC, _ADsc*, int32_t, void* data)
{
    static_cast<CEditorWindow*>(data)->ScheduleRefresh();
}

void CEditorWindow::ScheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] { Refresh(); });
}

void CEditorWindow::Refresh()
{
    m_refreshPending = false;
    for (auto const& [id, window] : m_subWindows)
        if (CHostDocument const* document = m_engine.Documents().Find(id))
        {
            window->setWindowTitle(QString::fromStdString(document->title));
            window->View()->ShowContent(document->content);
        }
    m_history->Refresh();
    m_layers->Refresh();
    UpdateMenuStates();
    ReportAllBounds();
}

void CEditorWindow::OnWindowChange(CHostDocuments::EWindowChange change, int32_t documentID)
{
    switch (change)
    {
    case CHostDocuments::EWindowChange::eOpened:
        OpenSubWindow(documentID);
        break;
    case CHostDocuments::EWindowChange::eActivated:
        if (CDocumentSubWindow* window = SubWindowOf(documentID); window != nullptr && m_area->activeSubWindow() != window)
        {
            m_syncing = true;
            m_area->setActiveSubWindow(window);
            m_syncing = false;
        }
        break;
    case CHostDocuments::EWindowChange::eClosed:
        if (auto const found = m_subWindows.find(documentID); found != m_subWindows.end())
        {
            CDocumentSubWindow* window = found->second;
            m_subWindows.erase(found);
            m_syncing = true;
            window->CloseForGood();
            m_syncing = false;
        }
        break;
    }
    ScheduleRefresh();
}

void CEditorWindow::OpenSubWindow(int32_t documentID)
{
    CHostDocument const* document = m_engine.Documents().Find(documentID);
    if (document == nullptr || m_subWindows.count(documentID) != 0)
        return;
    auto* window = new CDocumentSubWindow(documentID);
    window->setWindowTitle(QString::fromStdString(document->title));
    window->View()->ShowContent(document->content);
    window->SetCloseRequest([this](int32_t id) { QTimer::singleShot(0, this, [this, id] { CloseDocument(id); }); });
    window->SetGeometryChanged([this](CDocumentSubWindow& changed) { ReportBounds(changed); });
    window->SetMinimisedChanged([this](CDocumentSubWindow& changed) {
        if (changed.isMinimized())
            m_windows.Hide(changed.DocumentID());
        else
            m_windows.Show(changed.DocumentID());
    });
    window->View()->SetSelectHandler([this](CPixelRect const& area) {
        CDescriptor const descriptor = CWindowCommands::SelectRectangle(area.left, area.top, area.right, area.bottom);
        m_engine.Play('setd', &descriptor, kPIDialogSilent);
        Refresh();
    });
    window->View()->SetKeyHandler([this, documentID](QKeyEvent* event, bool down) { OnKey(documentID, event, down); });
    m_subWindows[documentID] = window;
    m_syncing = true;
    m_area->addSubWindow(window);
    QSize const wanted = window->View()->sizeHint() + QSize(4, 4);
    QSize const room = m_area->size().isEmpty() ? QSize(1000, 700) : m_area->size();
    window->resize(wanted.boundedTo(room) + (window->size() - window->widget()->size()).expandedTo(QSize(0, 0)));
    window->show();
    m_area->setActiveSubWindow(window);
    m_syncing = false;
    ReportBounds(*window);
}

void CEditorWindow::ReportBounds(CDocumentSubWindow& window)
{
    QWidget const* content = window.widget();
    if (content == nullptr || !content->isVisible())
        return;
    QPoint const topLeft = content->mapToGlobal(QPoint(0, 0));
    Rect const bounds{static_cast<short>(topLeft.y()), static_cast<short>(topLeft.x()), static_cast<short>(topLeft.y() + content->height()),
                      static_cast<short>(topLeft.x() + content->width())};
    m_windows.SetContentBounds(window.DocumentID(), bounds);
}

CDocumentSubWindow* CEditorWindow::SubWindowOf(int32_t documentID) const
{
    auto const found = m_subWindows.find(documentID);
    return found == m_subWindows.end() ? nullptr : found->second;
}

CDocumentView* CEditorWindow::ViewOf(int32_t documentID) const
{
    CDocumentSubWindow const* window = SubWindowOf(documentID);
    return window != nullptr ? window->View() : nullptr;
}

void CEditorWindow::OnSubWindowActivated(CDocumentSubWindow* window)
{
    if (m_syncing || window == nullptr || m_subWindows.count(window->DocumentID()) == 0)
        return;
    CHostDocument const* active = m_engine.Documents().Active();
    if (active != nullptr && active->id == window->DocumentID())
        return;
    // The person brought another document to the front: the editor's select of that document.
    CReference document;
    document.Append(CReference::Part::Identifier(kPIClassDocument, static_cast<uint32_t>(window->DocumentID())));
    CDescriptor descriptor;
    descriptor.Put('null', CValue::Reference(document));
    m_engine.Play('slct', &descriptor, kPIDialogSilent);
    Refresh();
}

void CEditorWindow::OnKey(int32_t documentID, QKeyEvent* event, bool down)
{
    char const character = MacCharacter(*event);
    WindowRef const window = m_windows.WindowOf(documentID);
    // The keystroke goes whole at the press, as a script's key step gives it.
    if (!down || event->isAutoRepeat() || character == 0 || window == nullptr)
        return;
    std::string item;
    std::string error;
    PIResult code = 0;
    m_editorCommands.Keystroke(window, character, MacModifiers(event->modifiers()), item, code, error);
    Refresh();
}

PIResult CEditorWindow::CloseDocument(int32_t documentID)
{
    if (m_engine.Documents().Find(documentID) == nullptr)
        return kPIReferenceNotFound;
    std::optional<CDescriptor> const descriptor = CWindowCommands::CloseDescriptor(m_engine, documentID);
    PIResult const result = m_engine.Play('Cls ', descriptor ? &*descriptor : nullptr, kPIDialogSilent);
    Refresh();
    return result;
}

bool CEditorWindow::AgreesToClose(int32_t documentID)
{
    CHostDocument const* const document = m_engine.Documents().Find(documentID);
    if (document == nullptr || !document->dirty)
        return true;
    switch (m_commands.Questions().AskSaveChanges(document->title))
    {
    case IWindowQuestions::ESaveChanges::eDontSave:
        return true;
    case IWindowQuestions::ESaveChanges::eSave:
    {
        PIResult const result = m_commands.SaveDocument(documentID);
        Refresh();
        return result == kPINoError;
    }
    case IWindowQuestions::ESaveChanges::eCancel:
        break;
    }
    return false;
}

bool CEditorWindow::Quit()
{
    if (m_quit)
        return true;
    for (int32_t const id : m_engine.Documents().IDs())
        if (!AgreesToClose(id))
            return false;
    CloseAllAndShutDown();
    return true;
}

void CEditorWindow::QuitLettingChangesGo()
{
    if (!m_quit)
        CloseAllAndShutDown();
}

void CEditorWindow::CloseAllAndShutDown()
{
    m_quit = true;
    // In the order the documents were opened, each through the editor's close.
    for (int32_t const id : m_engine.Documents().IDs())
        CloseDocument(id);
    if (m_quitHandler)
        m_quitHandler();
}

void CEditorWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The windows are on the screen only now: the window model takes where they are.
    ReportAllBounds();
}

void CEditorWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    ReportAllBounds();
}

void CEditorWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ReportAllBounds();
}

bool CEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_area || watched == m_area->viewport()) && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        ReportAllBounds();
    return QMainWindow::eventFilter(watched, event);
}

void CEditorWindow::ReportAllBounds()
{
    for (auto const& [id, window] : m_subWindows)
        ReportBounds(*window);
}

void CEditorWindow::closeEvent(QCloseEvent* event)
{
    if (Quit())
        event->accept();
    else
        event->ignore();
}

QMenu* CEditorWindow::MenuAt(std::string const& path)
{
    QMenu* menu = nullptr;
    QString const full = QString::fromStdString(path);
    for (QString const& title : full.split('>', Qt::SkipEmptyParts))
    {
        QList<QAction*> const actions = menu != nullptr ? menu->actions() : menuBar()->actions();
        QMenu* found = nullptr;
        for (QAction* action : actions)
            if (action->menu() != nullptr && action->text() == title.trimmed())
                found = action->menu();
        if (found == nullptr)
            found = menu != nullptr ? menu->addMenu(title.trimmed()) : menuBar()->addMenu(title.trimmed());
        menu = found;
    }
    return menu;
}

void CEditorWindow::AddViewMenu()
{
    QMenu* view = MenuAt("View");
    view->setObjectName("viewMenu");
    auto const onActive = [this](auto change) {
        return [this, change] {
            if (auto* window = dynamic_cast<CDocumentSubWindow*>(m_area->activeSubWindow()))
                change(*window);
        };
    };
    view->addAction(tr("Fit on Screen"), this, onActive([](CDocumentSubWindow& w) { w.View()->ZoomToFit(w.Scroller()->viewport()->size()); }));
    view->addAction(tr("Actual Pixels"), this, onActive([](CDocumentSubWindow& w) { w.View()->SetZoom(1.0); }));
    view->addAction(tr("Zoom In"), this, onActive([](CDocumentSubWindow& w) { w.View()->ZoomIn(); }));
    view->addAction(tr("Zoom Out"), this, onActive([](CDocumentSubWindow& w) { w.View()->ZoomOut(); }));
}

void CEditorWindow::RebuildMenus()
{
    menuBar()->clear();
    m_actions.clear();
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    MenuRef const bar = menus.RootMenu();
    std::vector<std::pair<std::string, MenuRef>> ordered;
    for (UInt16 at = 1; bar != nullptr && at <= menus.CountItems(bar); ++at)
    {
        MenuRef menu = nullptr;
        std::string title;
        if (menus.Submenu(bar, at, &menu) == noErr && menu != nullptr && menus.Title(menu, title) == noErr)
            ordered.emplace_back(title, menu);
    }
    // The editor's order on the screen; menus it does not know go before the Window menu.
    auto const rank = [](std::string const& title) {
        static char const* const kOrder[] = {"File", "Edit", "Image", "Select", "Layer", "Filter"};
        for (std::size_t at = 0; at < std::size(kOrder); ++at)
            if (title == kOrder[at])
                return static_cast<int>(at);
        return title == "Window" ? 100 : 50;
    };
    std::stable_sort(ordered.begin(), ordered.end(), [&rank](auto const& a, auto const& b) { return rank(a.first) < rank(b.first); });
    for (auto const& [title, menu] : ordered)
    {
        if (title == "Window")
            AddViewMenu();
        FillMenu(*MenuAt(title), menu, title, 0);
    }
    UpdateMenuStates();
}

void CEditorWindow::FillMenu(QMenu& shown, MenuRef menu, std::string const& title, int depth)
{
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    connect(&shown, &QMenu::aboutToShow, this, [this] { UpdateMenuStates(); });
    for (MenuItemIndex index = 1; index <= menus.CountItems(menu); ++index)
    {
        std::string text;
        menus.ItemText(menu, index, text);
        if (index > 1 && CWindowCommands::StartsGroup(title, text))
            shown.addSeparator();
        MenuRef sub = nullptr;
        if (menus.Submenu(menu, index, &sub) == noErr && sub != nullptr && depth < CarbonUI::CMenuModel::kMaxSubmenuDepth)
        {
            FillMenu(*shown.addMenu(QString::fromStdString(text)), sub, text, depth + 1);
            continue;
        }
        QAction* action = shown.addAction(QString::fromStdString(text));
        connect(action, &QAction::triggered, this, [this, menu, index] { Pick(menu, index); });
        m_actions.push_back(SAction{menu, index, action});
    }
}

QAction* CEditorWindow::Action(std::string const& menu, std::string const& item) const
{
    MenuRef found = nullptr;
    MenuItemIndex const index = CarbonUI::CMenuModel::Instance().FindItem(menu, item, &found);
    for (SAction const& action : m_actions)
        if (index != 0 && action.menu == found && action.index == index)
            return action.action;
    return nullptr;
}

void CEditorWindow::UpdateMenuStates()
{
    m_commands.UpdateEnabled();
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    for (SAction const& action : m_actions)
        action.action->setEnabled(menus.IsItemEnabled(action.menu, action.index));
}

void CEditorWindow::Pick(MenuRef menu, MenuItemIndex index)
{
    UpdateMenuStates();
    if (!CarbonUI::CMenuModel::Instance().IsItemEnabled(menu, index))
        return;
    CarbonUI::CMenuModel::Instance().DeliverCommand(menu, index);
    Refresh();
}

} // namespace Host::Window
