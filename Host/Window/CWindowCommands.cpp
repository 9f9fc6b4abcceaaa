/*
 * Puts the editor's items into the shared menu model and turns a picked command into an event the
 * engine plays. The constructor fills the menus and installs a handler on the application event
 * target; a pick arrives at OnCommand, goes on to Perform and, for an editor item, through PlayOf,
 * which asks any questions and builds the descriptor. Plug-in items join the same menus under
 * command numbers of their own and run their own function. IsEnabled judges a command by the
 * active document, and UpdateEnabled writes the answers into the model.
 */
#include "Host/Window/CWindowCommands.h"

#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CEditorCommands.h"
#include "Host/Engine/CReference.h"
#include "Host/Engine/CValue.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/Photoshop/PICodes.h"

#include <algorithm>
#include <cctype>

namespace Host::Window
{

namespace
{

// Menu IDs of the editor's menus; Edit (3) is the editor's command menu of its own.
constexpr MenuID kFirstMenuID = 10;

// These numbers tie a row of kItems to its case in PlayOf. A new item needs both: Perform accepts
// a command by its row, and a command without a case ends as cancelled.
enum : MenuCommand
{
    kNew = 'new ',
    kOpen = 'open',
    kSave = 'save',
    kSaveAs = 'svas',
    kClose = 'clos',
    kToRGB = 'mrgb',
    kToGray = 'mgry',
    kToCMYK = 'mcmy',
    kToLab = 'mlab',
    kImageSize = 'imsz',
    kCanvasSize = 'cnsz',
    kCrop = 'crop',
    kTrim = 'trim',
    kRevealAll = 'rvla',
    kRotate180 = 'r180',
    kRotateClockwise = 'r90c',
    kRotateAnticlockwise = 'r90a',
    kFlipHorizontal = 'flph',
    kFlipVertical = 'flpv',
    kSelectAll = 'sall',
    kDeselect = 'sdes',
    kInverse = 'sinv',
    kNewLayer = 'lnew',
    kDuplicateLayer = 'ldup',
    kDeleteLayer = 'ldel',
    kFlatten = 'lflt'
};

// Items are appended in this order, and a menu not yet in the bar is made when its first row
// comes. The first row also tells AddMenus whether the items are there already, and a true at the
// end of a row marks the start of a group.
std::vector<CWindowCommands::SItem> const kItems = {
    {"File", "New...", kNew},
    {"File", "Open...", kOpen},
    {"File", "Close", kClose, true},
    {"File", "Save", kSave},
    {"File", "Save As...", kSaveAs},
    {"File", "Quit", CWindowCommands::kQuit, true},
    {"Image", "RGB Color", kToRGB},
    {"Image", "Grayscale", kToGray},
    {"Image", "CMYK Color", kToCMYK},
    {"Image", "Lab Color", kToLab},
    {"Image", "Image Size...", kImageSize, true},
    {"Image", "Canvas Size...", kCanvasSize},
    {"Image", "Rotate 180°", kRotate180, true},
    {"Image", "Rotate 90° CW", kRotateClockwise},
    {"Image", "Rotate 90° CCW", kRotateAnticlockwise},
    {"Image", "Flip Horizontal", kFlipHorizontal},
    {"Image", "Flip Vertical", kFlipVertical},
    {"Image", "Crop", kCrop, true},
    {"Image", "Trim", kTrim},
    {"Image", "Reveal All", kRevealAll},
    {"Select", "All", kSelectAll},
    {"Select", "Deselect", kDeselect},
    {"Select", "Inverse", kInverse},
    {"Layer", "New Layer", kNewLayer},
    {"Layer", "Duplicate Layer", kDuplicateLayer},
    {"Layer", "Delete Layer", kDeleteLayer},
    {"Layer", "Flatten Image", kFlatten, true},
    {"Window", "History", CWindowCommands::kShowHistory},
    {"Window", "Layers", CWindowCommands::kShowLayers},
};

// The menu titled so in the menu bar, made (before the Window menu's place) when it is not there.
MenuRef MenuOf(std::string const& title, MenuID& nextID)
{
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    MenuRef bar = menus.RootMenu();
    // The model may have no menu bar yet; one is made and set as the root, so that the titles
    // below have a place to go.
    if (bar == nullptr)
    {
        bar = menus.NewMenu("", 0);
        menus.SetRootMenu(bar);
    }
    for (UInt16 item = 1; item <= menus.CountItems(bar); ++item)
    {
        MenuRef sub = nullptr;
        std::string text;
        // A menu in the bar is known by its own title, whereas SubmenuOf goes by the text of the
        // item that holds the submenu.
        if (menus.Submenu(bar, item, &sub) == noErr && sub != nullptr && menus.Title(sub, text) == noErr && text == title)
            return sub;
    }
    // nextID moves on only when a menu is made, so a caller can pass one counter through several
    // calls.
    MenuRef const made = menus.NewMenu(title, nextID++);
    menus.SetSubmenu(bar, menus.AppendItem(bar, title), made);
    return made;
}

// The submenu of the menu whose item has that text, made when it is not there.
MenuRef SubmenuOf(MenuRef menu, std::string const& text, MenuID& nextID)
{
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    for (UInt16 item = 1; item <= menus.CountItems(menu); ++item)
    {
        MenuRef sub = nullptr;
        std::string itemText;
        if (menus.ItemText(menu, item, itemText) == noErr && itemText == text && menus.Submenu(menu, item, &sub) == noErr && sub != nullptr)
            return sub;
    }
    MenuRef const made = menus.NewMenu(text, nextID++);
    menus.SetSubmenu(menu, menus.AppendItem(menu, text), made);
    return made;
}

// Plug-ins' menus and commands take numbers from here.
constexpr MenuID kFirstPluginMenuID = 100;
// The upper 16 bits are the letters pg and the lower 16 are left for the item's number, which
// starts at 0.
constexpr MenuCommand kFirstPluginCommand = MenuCommand('p') << 24 | MenuCommand('g') << 16;

void AddMenus()
{
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    // Nothing takes the items out again when a CWindowCommands is destroyed, so a second one finds
    // the first row's item here and adds nothing twice.
    if (menus.FindItem(kItems.front().menu, kItems.front().text, nullptr) != 0)
        return;
    MenuID nextID = kFirstMenuID;
    for (CWindowCommands::SItem const& item : kItems)
        menus.AppendItem(MenuOf(item.menu, nextID), item.text, item.command);
}

// Shared by the rotate and flip commands: the key and value carry the angle or the axis, and the
// document reference is the same for both.
CDescriptor FirstDocumentTurned(PIFourCC key, CValue value)
{
    CReference document;
    document.Append(CReference::Part::Enumerated(kPIClassDocument, kPIEnumOrdinal, 'Frst'));
    CDescriptor descriptor;
    descriptor.Put(key, std::move(value));
    descriptor.Put('null', CValue::Reference(document));
    return descriptor;
}

CDescriptor TargetLayer()
{
    CReference layer;
    layer.Append(CReference::Part::Enumerated('Lyr ', kPIEnumOrdinal, kPIEnumTarget));
    CDescriptor descriptor;
    descriptor.Put('null', CValue::Reference(layer));
    return descriptor;
}

// Select All, Deselect and a rectangle differ only in the value passed here; the selection it is
// set on stays the same.
CDescriptor Selection(CValue to)
{
    CReference selection;
    selection.Append(CReference::Part::Property('Chnl', 'fsel'));
    CDescriptor descriptor;
    descriptor.Put('T   ', std::move(to));
    descriptor.Put('null', CValue::Reference(selection));
    return descriptor;
}

CDescriptor ModeChange(PIFourCC modeClass)
{
    CDescriptor descriptor;
    descriptor.Put('T   ', CValue::Class(modeClass));
    return descriptor;
}

CValue Pixels(double value)
{
    return CValue::UnitFloat('#Pxl', value);
}

// The format class a file name's extension asks for; TIFF for any other.
PIFourCC FormatOf(std::string path)
{
    // The path is a copy, so lowering it leaves the caller's alone: PHOTO.JPG matches .jpg. Taking
    // each byte as unsigned char matters because tolower is not defined for negative values.
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto const endsWith = [&path](std::string const& end) {
        return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
    };
    if (endsWith(".png"))
        return 'PNGF';
    if (endsWith(".jpg") || endsWith(".jpeg"))
        return 'JPEG';
    return 'TIFF';
}

// As the script's save step gives it.
CDescriptor SaveAs(std::string const& path)
{
    PIFourCC const format = FormatOf(path);
    CDescriptor as;
    // The two extra keys go in for TIFF alone; a .png path gives just an empty format object and
    // the path.
    if (format == 'TIFF')
        as.Put('BytO', CValue::Enumerated('Pltf', 'IBMP'));
    CDescriptor descriptor;
    descriptor.Put('As  ', CValue::Object(format, as));
    descriptor.Put('In  ', CValue::Alias(path));
    if (format == 'TIFF')
        descriptor.Put('LZWC', CValue::Boolean(true));
    return descriptor;
}

} // namespace

CWindowCommands::CWindowCommands(CHostEngine& engine, IWindowQuestions& questions) : m_engine(engine), m_questions(questions)
{
    AddMenus();
    EventTypeSpec const command{kEventClassCommand, kEventCommandProcess};
    // The handler gets this as its data and OnCommand casts it back, so the object must live until
    // the destructor has removed the handler.
    InstallEventHandler(GetApplicationEventTarget(), OnCommand, 1, &command, this, &m_handler);
}

CWindowCommands::~CWindowCommands()
{
    if (m_handler != nullptr)
        RemoveEventHandler(m_handler);
}

// Walks the path from the bar downwards, making what is missing: "Filter>Blur" finds or makes
// Filter in the bar, then Blur inside it, and the item goes at the end of Blur. The function is
// kept in m_pluginItems until Perform is given the item's command.
void CWindowCommands::AddPluginItem(std::string const& menuPath, std::string const& text, bool needsDocument, std::function<PIResult()> run)
{
    // Each item has a block of four menu IDs, so the third item's new menus start at 108. A path
    // may therefore bring at most four new menus before it reaches the next block.
    MenuID nextMenu = static_cast<MenuID>(kFirstPluginMenuID + m_pluginItems.size() * 4);
    MenuRef menu = nullptr;
    std::size_t start = 0;
    while (start <= menuPath.size())
    {
        // When no separator is left, find gives npos and min turns it into the length. The last
        // part is then taken whole, and start moves past the end, which stops the loop.
        std::size_t const end = std::min(menuPath.find('>', start), menuPath.size());
        std::string const title = menuPath.substr(start, end - start);
        start = end + 1;
        // Empty parts are dropped, so "A>>B" leads to the same menu as "A>B".
        if (title.empty())
            continue;
        menu = menu == nullptr ? MenuOf(title, nextMenu) : SubmenuOf(menu, title, nextMenu);
    }
    // An empty path, or one made only of separators, names no menu and adds no item.
    if (menu == nullptr)
        return;
    MenuCommand const command = kFirstPluginCommand + static_cast<MenuCommand>(m_pluginItems.size());
    MenuItemIndex const index = CarbonUI::CMenuModel::Instance().AppendItem(menu, text, command);
    m_pluginItems.push_back(SPluginItem{command, menu, index, needsDocument, std::move(run)});
}

std::vector<CWindowCommands::SItem> const& CWindowCommands::Items()
{
    return kItems;
}

bool CWindowCommands::StartsGroup(std::string const& menu, std::string const& text)
{
    return std::any_of(kItems.begin(), kItems.end(),
                       [&](SItem const& item) { return item.groupStart && item.menu == menu && item.text == text; });
}

// An empty result means the active document, which the close event takes without a descriptor, as
// the Close item does. Another document is named by its ID, so it need not be made active first.
std::optional<CDescriptor> CWindowCommands::CloseDescriptor(CHostEngine& engine, int32_t documentID)
{
    CHostDocument const* active = engine.Documents().Active();
    if (active != nullptr && active->id == documentID)
        return std::nullopt;
    CReference document;
    document.Append(CReference::Part::Identifier(kPIClassDocument, static_cast<uint32_t>(documentID)));
    CDescriptor descriptor;
    descriptor.Put('null', CValue::Reference(document));
    return descriptor;
}

// The document is made active first because PlayOf reads the active one, and it is not switched
// back afterwards. A document without a path gets the Save As question, and cancelling that gives
// kPIUserCanceled.
PIResult CWindowCommands::SaveDocument(int32_t documentID)
{
    if (!m_engine.Documents().Activate(documentID))
        return kPIReferenceNotFound;
    std::optional<SPlay> const play = PlayOf(kSave);
    if (!play)
        return kPIUserCanceled;
    return m_engine.Play(play->event, play->descriptor ? &*play->descriptor : nullptr, kPIDialogSilent);
}

CDescriptor CWindowCommands::SelectRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    CDescriptor rectangle;
    rectangle.Put('Btom', Pixels(bottom));
    rectangle.Put('Left', Pixels(left));
    rectangle.Put('Rght', Pixels(right));
    rectangle.Put('Top ', Pixels(top));
    return Selection(CValue::Object('Rctn', rectangle));
}

CDescriptor CWindowCommands::SelectHistoryEntry(CHostEngine& engine, std::size_t index)
{
    CHostDocument const* active = engine.Documents().Active();
    CHistory::State const* entry = active != nullptr ? active->history.At(index) : nullptr;
    CReference state;
    // The index counts snapshots and states together, as the palette does: with 2 snapshots the
    // first state is 3. An index without an entry is still sent, as a state.
    state.Append(CReference::Part::Index(entry != nullptr && entry->snapshot ? 'SnpS' : 'HstS', static_cast<uint32_t>(index)));
    CDescriptor descriptor;
    descriptor.Put('null', CValue::Reference(state));
    return descriptor;
}

// Builds the event for a command without playing it. An empty result means that the person
// cancelled a question or that the command has no case here; a result without a descriptor is an
// event played with none.
std::optional<CWindowCommands::SPlay> CWindowCommands::PlayOf(MenuCommand command)
{
    CHostDocument const* const active = m_engine.Documents().Active();
    IWindowQuestions::SSize const size{active != nullptr ? active->width : 0, active != nullptr ? active->height : 0};
    switch (command)
    {
    case kNew:
    {
        std::optional<IWindowQuestions::SSize> const asked = m_questions.AskSize("New", {640, 480});
        if (!asked)
            return std::nullopt;
        CDescriptor made;
        made.Put('Hght', Pixels(asked->height));
        made.Put('Rslt', CValue::UnitFloat('#Rsl', 72));
        made.Put('Wdth', Pixels(asked->width));
        CDescriptor descriptor;
        descriptor.Put('Nw  ', CValue::Object(kPIClassDocument, made));
        return SPlay{'Mk  ', descriptor};
    }
    case kOpen:
    {
        std::optional<std::string> const path = m_questions.AskOpenPath();
        if (!path || path->empty())
            return std::nullopt;
        CDescriptor descriptor;
        descriptor.Put('null', CValue::Alias(*path));
        return SPlay{'Opn ', descriptor};
    }
    case kSave:
        // A document with a path is saved without a question. One without a path, or no document,
        // goes on to the Save As case below.
        if (active != nullptr && !active->path.empty())
            return SPlay{'save', std::nullopt};
        [[fallthrough]];
    case kSaveAs:
    {
        std::optional<std::string> const path = m_questions.AskSavePath(active != nullptr ? active->path : std::string());
        if (!path || path->empty())
            return std::nullopt;
        return SPlay{'save', SaveAs(*path)};
    }
    case kClose:
        return SPlay{'Cls ', std::nullopt};
    case kToRGB:
        return SPlay{'CnvM', ModeChange('RGBM')};
    case kToGray:
        return SPlay{'CnvM', ModeChange('Grys')};
    case kToCMYK:
        return SPlay{'CnvM', ModeChange('CMYM')};
    case kToLab:
        return SPlay{'CnvM', ModeChange('LbCM')};
    case kImageSize:
    case kCanvasSize:
    {
        // Both commands ask the same question, starting from the document's present size. They
        // differ in the title, the event and the two centre values, which only the canvas gets.
        std::optional<IWindowQuestions::SSize> const asked = m_questions.AskSize(command == kImageSize ? "Image Size" : "Canvas Size", size);
        if (!asked)
            return std::nullopt;
        CDescriptor descriptor;
        descriptor.Put('Hght', Pixels(asked->height));
        if (command == kCanvasSize)
        {
            descriptor.Put('Hrzn', CValue::Enumerated('HrzL', 'Cntr'));
            descriptor.Put('Vrtc', CValue::Enumerated('VrtL', 'Cntr'));
        }
        descriptor.Put('Wdth', Pixels(asked->width));
        return SPlay{command == kImageSize ? PIFourCC('ImgS') : PIFourCC('CnvS'), descriptor};
    }
    case kCrop:
        return SPlay{'Crop', std::nullopt};
    case kTrim:
    {
        // As the editor's Trim dialog starts: transparent pixels when there are any, else the
        // top left pixel's colour.
        CDescriptor descriptor;
        for (PIFourCC const side : {'Btom', 'Left', 'Rght', 'Top '})
            descriptor.Put(side, CValue::Boolean(true));
        // The ID is got from the engine by name and serves twice, as the key and as the type of
        // the enumerated value.
        PIFourCC const basedOn = m_engine.StringIds().Add("trimBasedOn");
        bool const transparent = active != nullptr && active->content && active->content->transparency;
        descriptor.Put(basedOn, CValue::Enumerated(basedOn, transparent ? 'Trns' : m_engine.StringIds().Add("topLeftPixelColor")));
        return SPlay{m_engine.StringIds().Add("trim"), descriptor};
    }
    case kRevealAll:
        return SPlay{'RvlA', std::nullopt};
    case kRotate180:
        return SPlay{'Rtte', FirstDocumentTurned('Angl', CValue::UnitFloat('#Ang', 180))};
    case kRotateClockwise:
        return SPlay{'Rtte', FirstDocumentTurned('Angl', CValue::UnitFloat('#Ang', 90))};
    case kRotateAnticlockwise:
        return SPlay{'Rtte', FirstDocumentTurned('Angl', CValue::UnitFloat('#Ang', -90))};
    case kFlipHorizontal:
        return SPlay{'Flip', FirstDocumentTurned('Axis', CValue::Enumerated('Ornt', 'Hrzn'))};
    case kFlipVertical:
        return SPlay{'Flip', FirstDocumentTurned('Axis', CValue::Enumerated('Ornt', 'Vrtc'))};
    case kSelectAll:
        return SPlay{'setd', Selection(CValue::Enumerated(kPIEnumOrdinal, 'Al  '))};
    case kDeselect:
        return SPlay{'setd', Selection(CValue::Enumerated(kPIEnumOrdinal, 'None'))};
    case kInverse:
        return SPlay{'Invs', std::nullopt};
    case kNewLayer:
    {
        CReference layer;
        layer.Append(CReference::Part::Class('Lyr '));
        CDescriptor descriptor;
        descriptor.Put('null', CValue::Reference(layer));
        return SPlay{'Mk  ', descriptor};
    }
    case kDuplicateLayer:
        return SPlay{'Dplc', TargetLayer()};
    case kDeleteLayer:
        return SPlay{'Dlt ', TargetLayer()};
    case kFlatten:
        return SPlay{'FltI', std::nullopt};
    default:
        return std::nullopt;
    }
}

// The answer depends on the active document alone and changes nothing, so UpdateEnabled can ask it
// for any command.
bool CWindowCommands::IsEnabled(MenuCommand command) const
{
    CHostDocument const* const active = m_engine.Documents().Active();
    // These work without a document and must be settled before the null check below turns
    // everything else off.
    if (command == kNew || command == kOpen || command == kQuit || command == kShowHistory || command == kShowLayers)
        return true;
    if (active == nullptr)
        return false;
    bool const selection = active->content && active->content->HasSelection();
    int32_t const layers = active->content ? active->content->layers.Count() : 0;
    // A document without content counts as a background with no layers: Duplicate Layer is on,
    // Delete Layer and Flatten Image are off.
    bool const background = !active->content || active->content->layers.HasBackground();
    CHistory const& history = active->history;
    // Snapshots take the first indices. With 2 snapshots the first state is 3, so undo is on from
    // 4 upwards and redo from 3 up to the entry before the last. While a snapshot is current, both
    // are off.
    std::size_t const firstState = history.Snapshots().size() + 1;
    switch (command)
    {
    case kToRGB:
        return active->mode != kModeRGB;
    case kToGray:
        return active->mode != kModeGray;
    case kToCMYK:
        return active->mode != kModeCMYK;
    case kToLab:
        return active->mode != kModeLab;
    case kCrop:
    case kDeselect:
    case kInverse:
        return selection;
    case kDuplicateLayer:
        return layers > 0 || background;
    case kDeleteLayer:
        // The last layer can be deleted only when a background remains: one layer over a
        // background gives true, one layer alone gives false.
        return layers > 0 && (layers > 1 || background);
    case kFlatten:
        return layers > 0;
    case kHICommandUndo:
    case CEditorCommands::kStepBackward:
        return history.CurrentIndex() > firstState;
    case kHICommandRedo:
    case CEditorCommands::kStepForward:
        return history.CurrentIndex() >= firstState && history.CurrentIndex() < history.Count();
    default:
        // Other commands, such as Close, Save and Trim, need no more than an open document.
        return true;
    }
}

void CWindowCommands::UpdateEnabled()
{
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    MenuRef const bar = menus.RootMenu();
    // Undo, redo and the two step commands have no row in kItems, so they are looked for by
    // command number in each menu of the bar and set only where the state differs.
    for (UInt16 at = 1; bar != nullptr && at <= menus.CountItems(bar); ++at)
    {
        MenuRef menu = nullptr;
        if (menus.Submenu(bar, at, &menu) != noErr || menu == nullptr)
            continue;
        for (MenuCommand const command : {MenuCommand(kHICommandUndo), MenuCommand(kHICommandRedo),
                                          MenuCommand(CEditorCommands::kStepForward), MenuCommand(CEditorCommands::kStepBackward)})
            if (menus.IsCommandEnabled(menu, command) != IsEnabled(command))
                menus.SetCommandEnabled(menu, command, IsEnabled(command));
    }
    for (SItem const& item : kItems)
    {
        MenuRef menu = nullptr;
        // Item indices start at 1 and FindItem gives 0 for an item that is not there, which is
        // then passed over.
        if (MenuItemIndex const index = menus.FindItem(item.menu, item.text, &menu))
            menus.SetItemEnabled(menu, index, IsEnabled(item.command));
    }
    bool const open = m_engine.Documents().Active() != nullptr;
    // A plug-in item has one condition: it is off only when it needs a document and none is open.
    for (SPluginItem const& item : m_pluginItems)
        menus.SetItemEnabled(item.menu, item.index, open || !item.needsDocument);
}

OSStatus CWindowCommands::OnCommand(EventHandlerCallRef, EventRef event, void* data)
{
    HICommand command{};
    // An event that carries no command is left to other handlers.
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command) != noErr)
        return eventNotHandledErr;
    return static_cast<CWindowCommands*>(data)->Perform(command.commandID);
}

// The return value says whether the command was taken, not whether it worked: a cancelled question
// or a failed event still gives noErr, and the outcome is kept in m_lastResult.
OSStatus CWindowCommands::Perform(MenuCommand command)
{
    bool const windowCommand = command == kQuit || command == kShowHistory || command == kShowLayers;
    if (windowCommand)
    {
        // Quit and the palette items play no event. They go to the callback when one is set, and
        // m_lastResult keeps its earlier value.
        if (m_windowCommand)
            m_windowCommand(command);
        return noErr;
    }
    for (SPluginItem const& item : m_pluginItems)
        if (item.command == command)
        {
            m_lastResult = item.run();
            return noErr;
        }
    // Commands outside kItems, such as undo, go back as not handled, so that another handler can
    // take them.
    bool const ours = std::any_of(kItems.begin(), kItems.end(), [command](SItem const& item) { return item.command == command; });
    if (!ours)
        return eventNotHandledErr;
    m_lastResult = kPINoError;
    std::optional<SPlay> const play = PlayOf(command);
    if (!play)
    {
        m_lastResult = kPIUserCanceled;
        return noErr;
    }
    // The descriptor belongs to play, which outlives the call, so a plain pointer is enough; null
    // stands for an event without one.
    m_lastResult = m_engine.Play(play->event, play->descriptor ? &*play->descriptor : nullptr, kPIDialogSilent);
    return noErr;
}

} // namespace Host::Window
