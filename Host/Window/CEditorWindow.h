#pragma once

#include "Host/Documents/CHostDocumentWindows.h"
#include "Host/Editor/CEditorCommands.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Window/CWindowCommands.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QMdiArea;
class QMenu;

namespace Host::Window
{

class CDocumentSubWindow;
class CDocumentView;
class CHistoryDock;
class CLayersDock;

// The editor on the screen: a window for each open document (its composite pixels), the menu bar
// of the window model (every pick goes to the menu's event target as a menu command, so plug-ins'
// hooks see it before the editor's handlers play its event), the History and Layers palettes. The
// windows follow the document model and the window model follows the windows: what a person does
// plays the very events a script plays.
class CEditorWindow : public QMainWindow
{
    Q_OBJECT
public:
    CEditorWindow(CHostEngine& engine, CHostDocumentWindows& windows, CWindowCommands& commands, CEditorCommands& editorCommands);
    ~CEditorWindow() override;

    // Builds the menu bar again from the window model.
    void RebuildMenus();
    // Shows the model as it is now (documents, palettes).
    void Refresh();

    CDocumentSubWindow* SubWindowOf(int32_t documentID) const;
    CDocumentView* ViewOf(int32_t documentID) const;
    QMdiArea* DocumentArea() const { return m_area; }
    CHistoryDock* History() const { return m_history; }
    CLayersDock* Layers() const { return m_layers; }
    // The Qt action of a menu item, for tests and shortcuts; null when there is none.
    QAction* Action(std::string const& menu, std::string const& item) const;

    // The person closes the document's window: the editor's close of that document.
    PIResult CloseDocument(int32_t documentID);
    // Quit: the person is asked about each document with unsaved changes (Save, Don't Save, Cancel),
    // then every open document closes in order, then the quit handler (the plug-ins' Shutdown).
    // False, with everything left open, when the person cancelled or a save failed.
    bool Quit();
    // The program ends without asking (after a screenshot): changes not saved are let go.
    void QuitLettingChangesGo();
    void SetQuitHandler(std::function<void()> handler) { m_quitHandler = std::move(handler); }
    bool HasQuit() const { return m_quit; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The person agreed that the document may close: it had no unsaved changes, was saved or
    // its changes were let go.
    bool AgreesToClose(int32_t documentID);
    void CloseAllAndShutDown();
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The document area moves inside the window as its bars and palettes are laid out.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SAction
    {
        MenuRef menu;
        MenuItemIndex index;
        QAction* action;
    };

    static void Heard(PIFourCC event, struct _ADsc* descriptor, int32_t options, void* data);
    void OnWindowChange(CHostDocuments::EWindowChange change, int32_t documentID);
    void OpenSubWindow(int32_t documentID);
    void OnSubWindowActivated(CDocumentSubWindow* window);
    // The window model takes the window's content bounds on the screen.
    void ReportBounds(CDocumentSubWindow& window);
    void ReportAllBounds();
    void OnKey(int32_t documentID, QKeyEvent* event, bool down);
    void Pick(MenuRef menu, MenuItemIndex index);
    // The items of the window model's menu into the Qt menu, submenus included.
    void FillMenu(QMenu& shown, MenuRef menu, std::string const& title, int depth);
    void UpdateMenuStates();
    void AddViewMenu();
    QMenu* MenuAt(std::string const& path);
    void ScheduleRefresh();

    CHostEngine& m_engine;
    CHostDocumentWindows& m_windows;
    CWindowCommands& m_commands;
    CEditorCommands& m_editorCommands;
    SPPlugin* m_listener;
    QMdiArea* m_area;
    CHistoryDock* m_history;
    CLayersDock* m_layers;
    std::map<int32_t, CDocumentSubWindow*> m_subWindows;
    std::vector<SAction> m_actions;
    std::function<void()> m_quitHandler;
    bool m_syncing = false;
    bool m_refreshPending = false;
    bool m_quit = false;
};

} // namespace Host::Window
