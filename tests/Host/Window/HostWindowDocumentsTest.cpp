#include "WindowEditorFixture.h"

#include "Host/Window/CDocumentSubWindow.h"
#include "Host/Window/CDocumentView.h"
#include "Host/Window/CHistoryDock.h"
#include "Host/Window/CLayersDock.h"
#include "Platform/CarbonUI/CarbonWindows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMouseEvent>

namespace
{

using WindowTest::CEditor;

class HostWindowDocumentsTest : public ::testing::Test
{
protected:
    int32_t OpenPicture(std::string const& name)
    {
        EXPECT_EQ(editor.Open(WindowTest::WritePicture(folder, name)), 0);
        CEditor::Settle();
        return editor.Active().id;
    }

    QTemporaryDir folder;
    CEditor editor;
};

// The History palette: a click on an entry plays the select of that entry, and the document is
// then exactly what it was in that state, back and forth.
TEST_F(HostWindowDocumentsTest, HistoryClicksUndoAndRedoExactly)
{
    OpenPicture("a.png");
    auto const opened = editor.Active().content;
    editor.window->Action("Image", "Flip Horizontal")->trigger();
    auto const flipped = editor.Active().content;
    editor.window->Action("Image", "Rotate 90° CW")->trigger();
    auto const turned = editor.Active().content;
    CEditor::Settle();
    QListWidget* list = editor.window->History()->List();
    ASSERT_EQ(list->count(), 4); // the snapshot, Open, Flip, Rotate
    EXPECT_EQ(list->currentRow(), 3);

    editor.heard.clear();
    list->itemClicked(list->item(1));
    CEditor::Settle();
    ASSERT_EQ(editor.heard.size(), 1u);
    EXPECT_EQ(editor.heard[0].event, PIFourCC('slct'));
    EXPECT_NE(editor.heard[0].descriptor.find("HstS"), std::string::npos) << editor.heard[0].descriptor;
    EXPECT_TRUE(*editor.Active().content == *opened);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(editor.window->ViewOf(editor.Active().id)->Image().size(), QSize(37, 23));

    list->itemClicked(list->item(3));
    EXPECT_TRUE(*editor.Active().content == *turned);
    EXPECT_EQ(editor.window->ViewOf(editor.Active().id)->Image().size(), QSize(23, 37));
    list->itemClicked(list->item(2));
    EXPECT_TRUE(*editor.Active().content == *flipped);
    // The snapshot is selected as a snapshot.
    editor.heard.clear();
    list->itemClicked(list->item(0));
    ASSERT_EQ(editor.heard.size(), 1u);
    EXPECT_NE(editor.heard[0].descriptor.find("SnpS"), std::string::npos) << editor.heard[0].descriptor;
    EXPECT_TRUE(*editor.Active().content == *opened);
    // Going back kept the later states: the last one is still there to go to.
    EXPECT_EQ(editor.Active().history.Count(), 4u);
}

// A person's close of a document window goes through the editor's close event; the window goes
// when the document has gone, and the window model hears it closed.
TEST_F(HostWindowDocumentsTest, ClosingADocumentWindowPlaysTheCloseEvent)
{
    int32_t const first = OpenPicture("a.png");
    int32_t const second = OpenPicture("b.png");
    WindowRef const firstWindow = editor.windows->WindowOf(first);
    ASSERT_NE(firstWindow, nullptr);
    std::size_t const carbonWindows = CarbonUI::CWindowModel::Instance().Count();
    editor.heard.clear();
    // The one behind: the close names it.
    editor.window->SubWindowOf(first)->close();
    CEditor::Settle();
    ASSERT_EQ(editor.heard.size(), 1u);
    EXPECT_EQ(editor.heard[0].event, PIFourCC('Cls '));
    EXPECT_EQ(editor.heard[0].documents, std::vector<int32_t>{second});
    EXPECT_EQ(editor.engine.Documents().Find(first), nullptr);
    EXPECT_EQ(editor.window->SubWindowOf(first), nullptr);
    EXPECT_EQ(editor.windows->WindowOf(first), nullptr);
    EXPECT_EQ(CarbonUI::CWindowModel::Instance().Count(), carbonWindows - 1);
    // The active one: closed as a script closes it, with no descriptor.
    editor.heard.clear();
    editor.window->SubWindowOf(second)->close();
    CEditor::Settle();
    ASSERT_EQ(editor.heard.size(), 1u);
    EXPECT_EQ(editor.heard[0].event, PIFourCC('Cls '));
    EXPECT_EQ(editor.heard[0].descriptor, Host::CDescriptor().ToText());
    EXPECT_EQ(editor.engine.Documents().Count(), 0u);
    EXPECT_TRUE(editor.window->DocumentArea()->subWindowList().isEmpty());
}

// Quit closes the open documents in the order they were opened, then hands over to the quit
// handler (which shuts the plug-ins down): no document is left unclosed for the plug-ins.
TEST_F(HostWindowDocumentsTest, QuitClosesTheDocumentsInOrderThenShutsDown)
{
    int32_t const first = OpenPicture("a.png");
    int32_t const second = OpenPicture("b.png");
    int32_t const third = OpenPicture("c.png");
    editor.heard.clear();
    std::size_t heardAtShutdown = 0;
    editor.window->SetQuitHandler([&] { heardAtShutdown = editor.heard.size(); });
    editor.window->Action("File", "Quit")->trigger();
    CEditor::Settle();
    ASSERT_TRUE(editor.window->HasQuit());
    ASSERT_EQ(editor.heard.size(), 3u);
    EXPECT_EQ(heardAtShutdown, 3u);
    EXPECT_EQ(editor.heard[0].documents, (std::vector<int32_t>{second, third}));
    EXPECT_EQ(editor.heard[1].documents, (std::vector<int32_t>{third}));
    EXPECT_TRUE(editor.heard[2].documents.empty());
    for (auto const& heard : editor.heard)
        EXPECT_EQ(heard.event, PIFourCC('Cls '));
    (void)first;
}

// Quit asks about each document with unsaved changes first, as the editor does: Save writes it and
// quits, Don't Save quits leaving the file as it was, Cancel leaves every document open and the
// editor running. A document without changes is not asked about.
TEST(HostWindowQuit, QuitAsksAboutUnsavedDocumentsFirst)
{
    QTemporaryDir folder;
    using ESaveChanges = Host::Window::IWindowQuestions::ESaveChanges;
    struct Case
    {
        ESaveChanges answer;
        bool quits;
        bool saved;
    };
    for (Case const& c : {Case{ESaveChanges::eCancel, false, false}, Case{ESaveChanges::eDontSave, true, false},
                          Case{ESaveChanges::eSave, true, true}})
    {
        CEditor editor;
        int32_t const clean = [&] {
            EXPECT_EQ(editor.Open(WindowTest::WritePicture(folder, "clean.png")), 0);
            return editor.Active().id;
        }();
        std::string const path = WindowTest::WritePicture(folder, "edited.png");
        ASSERT_EQ(editor.Open(path), 0);
        int32_t const edited = editor.Active().id;
        editor.window->Action("Image", "Flip Horizontal")->trigger();
        CEditor::Settle();
        QImage const before(QString::fromStdString(path));
        editor.questions.saveChanges = c.answer;
        bool handed = false;
        editor.window->SetQuitHandler([&] { handed = true; });
        editor.window->Action("File", "Quit")->trigger();
        CEditor::Settle();
        EXPECT_EQ(editor.questions.askedToSave, std::vector<std::string>{"edited.png"}) << static_cast<int>(c.answer);
        EXPECT_EQ(editor.window->HasQuit(), c.quits) << static_cast<int>(c.answer);
        EXPECT_EQ(handed, c.quits) << static_cast<int>(c.answer);
        EXPECT_EQ(editor.engine.Documents().Find(clean) == nullptr, c.quits) << static_cast<int>(c.answer);
        EXPECT_EQ(editor.engine.Documents().Find(edited) == nullptr, c.quits) << static_cast<int>(c.answer);
        QImage const after(QString::fromStdString(path));
        EXPECT_EQ(after != before, c.saved) << static_cast<int>(c.answer);
        if (c.saved)
            EXPECT_EQ(after, before.mirrored(true, false));
    }
}

// The window model follows the windows on the screen: bringing one to the front selects its
// document (the editor's select event), minimising hides it, moving gives it new bounds.
TEST_F(HostWindowDocumentsTest, TheWindowModelFollowsTheWindows)
{
    int32_t const first = OpenPicture("a.png");
    int32_t const second = OpenPicture("b.png");
    editor.window->show();
    CEditor::Settle();
    editor.window->Refresh();
    WindowRef const firstWindow = editor.windows->WindowOf(first);
    WindowRef const secondWindow = editor.windows->WindowOf(second);
    EXPECT_TRUE(IsWindowVisible(firstWindow));
    EXPECT_EQ(CarbonUI::CWindowModel::Instance().Title(firstWindow), "a.png");
    EXPECT_EQ(CarbonUI::CWindowModel::Instance().ActiveWindow(), secondWindow);

    editor.heard.clear();
    editor.window->DocumentArea()->setActiveSubWindow(editor.window->SubWindowOf(first));
    CEditor::Settle();
    ASSERT_EQ(editor.heard.size(), 1u);
    EXPECT_EQ(editor.heard[0].event, PIFourCC('slct'));
    EXPECT_EQ(editor.Active().id, first);
    EXPECT_EQ(CarbonUI::CWindowModel::Instance().ActiveWindow(), firstWindow);

    // A select played by a script brings the window to the front.
    Host::CReference document;
    document.Append(Host::CReference::Part::Identifier(kPIClassDocument, static_cast<uint32_t>(second)));
    Host::CDescriptor select;
    select.Put('null', Host::CValue::Reference(document));
    editor.engine.Play('slct', &select, kPIDialogSilent);
    CEditor::Settle();
    EXPECT_EQ(editor.window->DocumentArea()->activeSubWindow(), editor.window->SubWindowOf(second));

    auto const contentOnScreen = [&] {
        QWidget const* content = editor.window->SubWindowOf(first)->widget();
        return QRect(content->mapToGlobal(QPoint(0, 0)), content->size());
    };
    auto const modelBounds = [&] {
        Rect bounds{};
        GetWindowBounds(firstWindow, kWindowContentRgn, &bounds);
        return QRect(QPoint(bounds.left, bounds.top), QPoint(bounds.right - 1, bounds.bottom - 1));
    };
    EXPECT_EQ(modelBounds(), contentOnScreen());
    editor.window->SubWindowOf(first)->move(editor.window->SubWindowOf(first)->pos() + QPoint(30, 20));
    editor.window->SubWindowOf(first)->resize(editor.window->SubWindowOf(first)->size() - QSize(5, 3));
    CEditor::Settle();
    editor.window->Refresh();
    EXPECT_EQ(modelBounds(), contentOnScreen());

    editor.window->SubWindowOf(first)->showMinimized();
    CEditor::Settle();
    EXPECT_FALSE(IsWindowVisible(firstWindow));
    editor.window->SubWindowOf(first)->showNormal();
    CEditor::Settle();
    EXPECT_TRUE(IsWindowVisible(firstWindow));
}

// A document window shows the composite pixels; a rectangle dragged with the mouse becomes the
// selection through the editor's set event; Control+Z in the window is the editor's Undo.
TEST_F(HostWindowDocumentsTest, TheViewShowsThePixelsAndTakesSelectionsAndKeys)
{
    std::string const path = WindowTest::WritePicture(folder, "a.png");
    ASSERT_EQ(editor.Open(path), 0);
    CEditor::Settle();
    Host::Window::CDocumentView* view = editor.window->ViewOf(editor.Active().id);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Image(), QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32));

    editor.heard.clear();
    view->SetZoom(2.0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(6, 4), view->mapToGlobal(QPointF(6, 4)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 20), view->mapToGlobal(QPointF(30, 20)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 20), view->mapToGlobal(QPointF(30, 20)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QApplication::sendEvent(view, &move);
    QApplication::sendEvent(view, &release);
    ASSERT_EQ(editor.heard.size(), 1u);
    EXPECT_EQ(editor.heard[0].event, PIFourCC('setd'));
    Host::CPixelRect const selected = editor.Active().content->SelectionBounds();
    EXPECT_EQ(selected.left, 3);
    EXPECT_EQ(selected.top, 2);
    EXPECT_EQ(selected.right, 15);
    EXPECT_EQ(selected.bottom, 10);

    // The keystroke reaches the hooks on the document's window as the editor delivers it.
    struct SKeys
    {
        std::vector<std::pair<UInt32, char>> seen;
    } keys;
    auto const hook = [](EventHandlerCallRef call, EventRef event, void* data) -> OSStatus {
        char character = 0;
        GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, sizeof character, nullptr, &character);
        static_cast<SKeys*>(data)->seen.emplace_back(GetEventKind(event), character);
        return CallNextEventHandler(call, event);
    };
    EventTypeSpec const kinds[] = {{kEventClassKeyboard, kEventRawKeyDown}, {kEventClassKeyboard, kEventRawKeyUp}};
    EventHandlerRef handler = nullptr;
    InstallEventHandler(GetWindowEventTarget(editor.windows->WindowOf(editor.Active().id)), hook, 2, kinds, &keys, &handler);
    editor.heard.clear();
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, "\x1a");
    QApplication::sendEvent(view, &undo);
    ASSERT_EQ(editor.heard.size(), 1u);
    EXPECT_EQ(editor.heard[0].event, PIFourCC('slct'));
    EXPECT_FALSE(editor.Active().content->HasSelection());
    EXPECT_EQ(keys.seen, (std::vector<std::pair<UInt32, char>>{{kEventRawKeyDown, 'z'}, {kEventRawKeyUp, 'z'}}));
    RemoveEventHandler(handler);

    // Zoom: fitting a small area halves and more, 100 % shows every pixel once.
    view->ZoomToFit(QSize(18, 40));
    EXPECT_DOUBLE_EQ(view->Zoom(), 18.0 / 37.0);
    view->ZoomToFit(QSize(1000, 1000));
    EXPECT_DOUBLE_EQ(view->Zoom(), 1.0);
    view->ZoomIn();
    EXPECT_EQ(view->size(), QSize(74, 46));
    view->ZoomOut();
    view->ZoomOut();
    EXPECT_EQ(view->ToDocument(QPoint(9, 5)), QPoint(18, 10));
}

// The Layers palette lists the layers, the top first, and a click selects one.
TEST_F(HostWindowDocumentsTest, TheLayersPaletteListsAndSelects)
{
    OpenPicture("a.png");
    editor.window->Action("Layer", "New Layer")->trigger();
    editor.window->Action("Layer", "New Layer")->trigger();
    CEditor::Settle();
    QListWidget* list = editor.window->Layers()->List();
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(2)->text().endsWith("Background"));
    EXPECT_EQ(list->currentRow(), 0);
    list->itemClicked(list->item(1));
    CEditor::Settle();
    EXPECT_EQ(editor.Active().content->layers.TargetIndex(), 1);
    EXPECT_EQ(list->currentRow(), 1);
}

// Groups show as the editor shows them: the group's layers indented below it, no end markers, and
// a click on a row selects the layer of that row.
TEST_F(HostWindowDocumentsTest, TheLayersPaletteIndentsGroupsWithoutEndMarkers)
{
    OpenPicture("a.png");
    // Each edit gives the document a new content.
    auto const layers = [this]() -> Host::CLayerStack const& { return editor.Active().content->layers; };
    auto const play = [this](PIFourCC event, Host::CReference::Part const& part) {
        Host::CReference reference;
        reference.Append(part);
        Host::CDescriptor descriptor;
        descriptor.Put('null', Host::CValue::Reference(reference));
        ASSERT_EQ(editor.engine.Play(event, &descriptor, kPIDialogSilent), 0);
    };
    // A new group is made empty above the target layer; a new layer goes in when its end marker is
    // the target.
    auto const makeGroupWithALayer = [&] {
        play('Mk  ', Host::CReference::Part::Class(editor.engine.StringIds().Add("layerSection")));
        play('slct', Host::CReference::Part::Identifier('Lyr ', static_cast<uint32_t>(layers().IDAt(layers().TargetIndex() - 1))));
        editor.window->Action("Layer", "New Layer")->trigger();
    };
    makeGroupWithALayer();
    makeGroupWithALayer();
    CEditor::Settle();
    QListWidget* list = editor.window->Layers()->List();
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows << list->item(row)->text().mid(2);
    EXPECT_EQ(rows, (QStringList{"Group 1", "    Group 2", "        Layer 2", "    Layer 1", "Background"}));
    list->itemClicked(list->item(1));
    CEditor::Settle();
    EXPECT_EQ(layers().At(layers().TargetIndex())->name, "Group 2");
}

} // namespace
