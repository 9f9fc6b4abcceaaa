/*
 * Drives a floating palette that shows the georeference of the current document and starts the
 * commands that work on it. Notices about documents, georeferences and data sources end in
 * UpdateControls, which caches the current document, sets the enabled states, reads the texts,
 * shows them and refreshes the menu. The enabling rules work on that cached document, so they are
 * as fresh as the last refresh. Clicks on items and menu entries are reduced to a code that Pick
 * stores for a later idle call; the command itself is not run here. Window event handlers supply
 * the pop-up menu and silence tool tips while a modal window is in front.
 */
#include "Plugins/MainPalette/CMainPaletteDialog.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/Events/CPaletteMenuClickedEvent.h"
#include "Common/Code/Events/CPaletteUpdateMenuEvent.h"
#include "Common/Code/GUI/ADM/ADMSuites.h"
#include "Common/Code/GUI/ADM/CPSADMHyperlink.h"
#include "Common/Code/GUI/ADM/CPSADMItem.h"
#include "Common/Code/GUI/ADM/CPaletteItem.h"
#include "Common/Code/Photoshop/PhotoshopDocumentWindows.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/Events/EPSEventID.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/General/CScriptSuiteBridge.h"
#include "Core/General/MacOSHack.h"
#include "Core/Geo/CGeoBase.h"
#include "Platform/CarbonUI/QuickDrawTypes.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BUnit.h"
#include "Plugins/General/CListenerPlugin.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace ORV::MainPalette
{

using Common::CString;
using Common::GUI::ADM::IADMRect;
using Common::Photoshop::GUI::ADM::CPSADMHyperlink;
using Common::Photoshop::GUI::ADM::CPSADMItem;

namespace
{

// The translation context must stay equal to the one in the QT_TRANSLATE_NOOP entries of the menu
// table, or their texts are looked up in the wrong place and stay untranslated.
CString Tr(char const* text)
{
    return CString(QCoreApplication::translate("CMainPaletteDialog", text));
}

// The texts of the palette, made once.
CString const kMainPaletteDialogName("ORVMainPaletteDialog");
CString const kMainPaletteDialogTitle("Orvella");
CString const kMainPaletteDialogPreferenceGroup("ORVMainPaletteDialogGroup");

// Each member is translated when the table is built. The numbered markers are filled by
// QString::arg, so a translation may reorder them but has to keep them.
struct STextTable
{
    CString specify = Tr("Specify...");
    CString noReferenceFile = Tr("N/A");
    CString specifyReferenceFileTip = Tr("Click here to specify the reference file");
    CString noCoordinateSystem = Tr("N/A");
    CString specifyCoordinateSystemTip = Tr("Click here to specify the coordinate system");
    CString specifyCoordinateSystemNoDataLoaded = Tr("[No Geodetic Data Source Loaded]");
    CString pixelExtentsTemplate = Tr("%1 x %2 px");
    CString pixelExtentsTemplateX = Tr("%1 x");
    // The X and Y variants hold the two halves of the one-line template and are used when the
    // joined text is too long for a line.
    CString pixelExtentsTemplateY = Tr("%1 px");
    CString pixelSizeTemplate = Tr("%1 x %2 %3");
    CString pixelSizeTemplateX = Tr("%1 x");
    CString pixelSizeTemplateY = Tr("%1 %2");
    CString cornerTemplate = Tr("%1 %2");
    CString gcpButtonToolTip = Tr("Georeference");
    CString reprojectionButtonToolTip = Tr("Transform");
    CString mosaicButtonToolTip = Tr("Mosaic");
    CString tilingButtonToolTip = Tr("Tile");
    CString geoCropButtonToolTip = Tr("GeoCrop");
    CString coordinateSystemInfoButtonToolTip = Tr("Coordinate System Details");
    CString notApplicable = Tr("N/A");
    CString modeLabelInvalidGeoreference = Tr("Invalid");
    CString modeNoDocumentOpen = Tr("No open documents");
};

// The table is built on the first call, not at program start, so a translator has to be installed
// before then; a later change of language does not reach these texts.
STextTable const& Texts()
{
    static STextTable const table;
    return table;
}

// Item numbers of the palette's dialog resource.
enum EItem : int
{
    eHeaderPicture = 1,
    eGCPButton = 2,
    eTransformButton = 3,
    eMosaicButton = 4,
    eReferenceFileLink = 7,
    eCoordinateSystemLink = 8,
    eUpperLeftX = 10,
    eUpperLeftY = 11,
    eLowerRightX = 13,
    eLowerRightY = 14,
    ePixelExtentsLine1 = 16,
    ePixelSizeLine1 = 18,
    eRotation = 20,
    eSmallMark = 21,
    eMediumMark = 22,
    ePixelExtentsLine2 = 24,
    ePixelSizeLine2 = 25,
    eLayoutMark = 26,
    eGeoreferenceMode = 27,
    eCoordinateSystemInfoButton = 28,
    eTileButton = 29,
    eFullSizeFrame = 30,
    eGeoCropButton = 31
};

constexpr int32_t kHeaderPicture = 17000;
constexpr int32_t kArrowCursorID = -4;
constexpr ADMItemStyle kLayoutMarkStyle = 2;
constexpr int kCreationOption = 1;
// Greatest number of characters for a corner value. It covers the number alone, because the unit
// is appended afterwards.
constexpr unsigned int kCornerLimit = 12;
// Greatest number of characters on the first line of the extents and of the pixel size; a longer
// text is split over two lines.
constexpr int kLineLimit = 12;
constexpr ADMAction kButtonUpAction = kADMButtonUpAction;

struct SItemPick
{
    int itemID;
    unsigned long pick;
};

// A button or link carries the same code as the menu entry for the same command, for example
// 'HllM' for both the first button and menu entry 1, so both routes start the same thing. The
// coordinate system details button has no menu entry. An item added here must also be passed to
// AddPaletteItem in CreateADMControls, or its clicks never arrive.
constexpr std::array<SItemPick, 8> kItemPicks{{{eGCPButton, 'HllM'},
                                               {eTransformButton, 'HllN'},
                                               {eMosaicButton, 'HllO'},
                                               {eReferenceFileLink, 'HllA'},
                                               {eCoordinateSystemLink, 'HllD'},
                                               {eCoordinateSystemInfoButton, 'HllR'},
                                               {eTileButton, 'HllP'},
                                               {eGeoCropButton, 'HllL'}}};

bool IsModalWindowClass(WindowClass windowClass)
{
    return windowClass == kModalWindowClass || windowClass == kMovableModalWindowClass;
}

// Lies outside the valid range of decimals, which starts at 0, so it cannot be confused with a
// real count.
constexpr int kGeneralNotation = -1;

// printf's text of the value: fixed notation with that many decimals, or "%g" for kGeneralNotation.
std::string Printed(double value, int decimals)
{
    char buffer[512];
    int const length = decimals == kGeneralNotation ? std::snprintf(buffer, sizeof buffer, "%g", value)
                                                    : std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    // snprintf returns a negative number on failure, which becomes an empty text.
    if (length <= 0)
        return std::string();
    // snprintf returns the length the full text would have had, even when it was cut. The minimum
    // keeps the copy within the 511 characters that the buffer can hold besides the terminator.
    return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
}

// Always prints eight decimals, so 0.5 becomes "0.50000000" and a finite value takes at least ten
// characters.
CString Fixed8(double value)
{
    return CString(QString::number(value, 'f', 8));
}

// Accepts null because a refresh can come before OnPaletteCreated has made the wrappers. The
// wrapper receives the text in any case; the dialog item is written and redrawn only when it
// exists.
void SetItemText(CPSADMItem* item, CString const& text)
{
    if (item == nullptr)
        return;
    item->SetText(text.uc_str());
    if (item->GetHandle() != nullptr)
    {
        sADMItem->SetTextW(item->GetHandle(), text.uc_str());
        sADMItem->Invalidate(item->GetHandle());
    }
}

void SetItemTip(CPSADMItem* item, CString const& tip)
{
    if (item != nullptr && item->GetHandle() != nullptr)
        sADMItem->SetTipStringW(item->GetHandle(), tip.uc_str());
}

void EnableItem(CPSADMItem* item, bool enable)
{
    if (item != nullptr && item->GetHandle() != nullptr)
        sADMItem->Enable(item->GetHandle(), enable);
}

// The palette's fly-out menu entries in list order.
std::vector<ADMEntryRef> MenuEntries(ADMDialogRef dialog)
{
    std::vector<ADMEntryRef> entries;
    ADMItemRef const menu = dialog != nullptr ? sADMDialog->GetItem(dialog, kADMMenuItemID) : nullptr;
    ADMListRef const list = menu != nullptr ? sADMItem->GetList(menu) : nullptr;
    if (list == nullptr)
        return entries;
    int32_t const count = sADMList->NumberOfEntries(list);
    for (int32_t index = 0; index < count; ++index)
        if (ADMEntryRef const entry = sADMList->IndexEntry(list, index))
            entries.push_back(entry);
    return entries;
}

std::u16string EntryText(ADMEntryRef entry)
{
    int32_t const length = sADMEntry->GetTextLengthW(entry);
    // One unit more than the text leaves room for a terminator, which the resize below removes
    // again so that the length counts text only.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    sADMEntry->GetTextW(entry, reinterpret_cast<ADMUnicode*>(text.data()), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Brings up the front document window when only its title bar shows.
void SelectCollapsedFrontDocumentWindow()
{
    // The second argument limits the search to visible windows; null means that no such document
    // window is there.
    WindowRef const front = GetFrontWindowOfClass(kDocumentWindowClass, true);
    if (front != nullptr && IsWindowCollapsed(front))
        SelectWindow(front);
}

// The Listener is the current plug-in for the scope; also when the scope ends by an error.
class CListenerCurrent
{
public:
    CListenerCurrent() : m_listener(*CListenerPlugin::Get()) { m_listener.SetPluginCurrent(true); }
    ~CListenerCurrent() { m_listener.SetPluginCurrent(false); }
    // A copy would switch the Listener off a second time when it is destroyed, possibly while the
    // first scope still needs it.
    CListenerCurrent(CListenerCurrent const&) = delete;
    CListenerCurrent& operator=(CListenerCurrent const&) = delete;

private:
    CListenerPlugin& m_listener;
};

} // namespace

// One entry of the palette's menu: its id (its position), text and the rule that enables it.
struct CMainPaletteDialog::SMenuEntry
{
    int id;
    char const* text;
    bool (CMainPaletteDialog::*rule)() const; // null: always
    // The code handed to Pick when the entry is chosen.
    unsigned long pick;
};

// Returns a pointer into a static table, so it stays valid for the life of the program. Ids are
// positions in the menu, which is why 6, 10, 14, 17 and 19 are left out rather than closed up.
// Texts are only marked for translation here; OnPaletteUpdateMenu translates them.
CMainPaletteDialog::SMenuEntry const* CMainPaletteDialog::FindMenuEntry(int id)
{
    // Convert To GeoTIFF's rule is the document's own (IsMenuEntryEnabled); null means always.
    static SMenuEntry const entries[] = {
        {1, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Georeference..."), &CMainPaletteDialog::IsGCPEnabled, 'HllM'},
        {2, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Transform..."), &CMainPaletteDialog::IsReprojectionEnabled, 'HllN'},
        {3, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Mosaic..."), &CMainPaletteDialog::IsMosaicEnabled, 'HllO'},
        {4, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Tile..."), &CMainPaletteDialog::IsTilingEnabled, 'HllP'},
        {5, QT_TRANSLATE_NOOP("CMainPaletteDialog", "GeoCrop..."), &CMainPaletteDialog::IsGeoCropEnabled, 'HllL'},
        {7, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Specify Reference File..."), &CMainPaletteDialog::IsSpecifyReferenceFileEnabled, 'HllA'},
        {8, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Export Reference File..."), &CMainPaletteDialog::IsExportReferenceEnabled, 'HllB'},
        {9, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Convert To GeoTIFF..."), nullptr, 'HllC'},
        {11, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Specify Coordinate System..."), &CMainPaletteDialog::IsSpecifyCoordinateSystemEnabled, 'HllD'},
        {12, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Import Coordinate System..."), &CMainPaletteDialog::IsSpecifyCoordinateSystemEnabled, 'HllH'},
        {13, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Export Coordinate System..."), &CMainPaletteDialog::IsExportCoordinateSystemEnabled, 'HllE'},
        {15, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Load Geodetic Data Source..."), nullptr, 'HllF'},
        {16, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Edit Geodetic Data Source..."), &CMainPaletteDialog::IsEditGeodeticDatasourceEnabled, 'HllG'},
        {18, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Preferences..."), nullptr, 'HllI'},
        {20, QT_TRANSLATE_NOOP("CMainPaletteDialog", "Ask Halvoren A Question..."), nullptr, 'HllS'},
    };
    for (SMenuEntry const& entry : entries)
        if (entry.id == id)
            return &entry;
    // Callers must expect null: a click with an unknown id clears the stored pick instead of
    // starting something.
    return nullptr;
}

bool CMainPaletteDialog::IsMenuEntryEnabled(SMenuEntry const& entry) const
{
    // Convert To GeoTIFF asks the document itself, silently.
    if (entry.id == 9)
        return m_currentDocumentExists && m_currentDocument != nullptr && m_currentDocument->IsConvertionToInternalFormatEnabled(false);
    // Entry 9 has to be dealt with before this line, because its null rule would otherwise count
    // as always enabled. Entries 15, 18 and 20 do rely on that meaning and need no document.
    return entry.rule == nullptr || (this->*entry.rule)();
}

// The base class is constructed first, so the dialog can already be measured here. The wrappers
// for its items are not made yet; they follow in OnPaletteCreated.
CMainPaletteDialog::CMainPaletteDialog()
    : CPSADMPaletteDialog(kDialogID, kMainPaletteDialogName, kMainPaletteDialogTitle, kMainPaletteDialogPreferenceGroup,
                          CString(CADMPaletteDialog::kDefaultPaletteGroup), kMenuID, kADMTabbedFloatingDialogStyle, 0, 0,
                          kCreationOption, true, 0, 0, -1, -1)
{
    AddCycleStates();
    // Shared by all instances, because the static WindowEventHandler compares the front window
    // with it. It has to be set before the handlers are installed, since one of them is attached
    // to this window.
    m_paletteWindow = GetWindow();
    InstallWindowHandlers();
}

CMainPaletteDialog::~CMainPaletteDialog()
{
    // Goes first, so that no window event can reach an object whose controls are already deleted.
    RemoveWindowHandlers();
    DestroyADMControls();
    // Cleared only while it still names this palette's window, so the window of another instance
    // is not forgotten.
    if (m_paletteWindow == GetWindow())
        m_paletteWindow = nullptr;
    // The dialog manager may delete the palette with its dialog: the singleton must not keep it.
    if (s_this == this)
        s_this = nullptr;
}

// Derives three palette sizes from invisible guides in the dialog resource. All share the width of
// the full-size frame, and the smaller two end at the top of their marks. With a frame 200 wide
// and 300 high and marks at 100 and 180, the states are 200 x 100, 200 x 180 and 200 x 300. Moving
// a mark in the resource therefore changes a size without a change in code.
void CMainPaletteDialog::AddCycleStates()
{
    ADMItemRef const frame = sADMDialog->GetItem(m_dialog, eFullSizeFrame);
    ADMItemRef const small = sADMDialog->GetItem(m_dialog, eSmallMark);
    ADMItemRef const medium = sADMDialog->GetItem(m_dialog, eMediumMark);
    // Without the frame there is no width to work from, so no states are added and no default size
    // is set.
    if (frame == nullptr)
        return;
    ADMRect full{};
    sADMItem->GetBoundsRect(frame, &full);
    // The frame only serves as a measure, so it is hidden once its bounds are known.
    sADMItem->Show(frame, false);
    auto const width = static_cast<int16_t>(full.right - full.left);
    auto const height = static_cast<int16_t>(full.bottom - full.top);
    SetDefaultSize(width, height);
    ADMRect smallBounds{};
    ADMRect mediumBounds{};
    if (small != nullptr)
        sADMItem->GetBoundsRect(small, &smallBounds);
    if (medium != nullptr)
        sADMItem->GetBoundsRect(medium, &mediumBounds);
    m_smallCycleState = AddCycleState(IADMRect(0, 0, smallBounds.top, width));
    m_mediumCycleState = AddCycleState(IADMRect(0, 0, mediumBounds.top, width));
    m_fullCycleState = AddCycleState(IADMRect(0, 0, height, width));
    // The saved state can be restored only after the states exist. The explicit call after it
    // brings the medium mark in line with whichever state is now current.
    LoadCycleState();
    OnCycleStateChanged(GetCurrentCycleState());
}

// One callback serves two registrations: mouse clicks in the palette's own window, and changes of
// the active window in the whole application. `this` travels as user data, which is how the static
// callback finds its palette.
void CMainPaletteDialog::InstallWindowHandlers()
{
    if (m_paletteWindow == nullptr)
        return;
    m_windowHandlerProc = NewEventHandlerUPP(WindowEventHandler);
    if (m_windowHandlerProc == nullptr)
        return;
    EventTypeSpec const mouseDown{kEventClassMouse, kEventMouseDown};
    EventTypeSpec const activeWindowChanged{kEventClassApplication, kEventAppActiveWindowChanged};
    InstallEventHandler(GetWindowEventTarget(m_paletteWindow), m_windowHandlerProc, 1, &mouseDown, this, &m_mouseHandler);
    InstallEventHandler(GetApplicationEventTarget(), m_windowHandlerProc, 1, &activeWindowChanged, this, &m_applicationHandler);
}

void CMainPaletteDialog::RemoveWindowHandlers()
{
    // The application outlives the palette: its events must not reach a palette that is gone.
    for (EventHandlerRef* handler : {&m_mouseHandler, &m_applicationHandler})
        if (*handler != nullptr)
        {
            // Both registrations use the same procedure pointer, so they are removed before it is
            // disposed. Setting everything to null makes a second call do nothing.
            RemoveEventHandler(*handler);
            *handler = nullptr;
        }
    if (m_windowHandlerProc != nullptr)
    {
        DisposeEventHandlerUPP(m_windowHandlerProc);
        m_windowHandlerProc = nullptr;
    }
}

void CMainPaletteDialog::OpenBundleResourceFiles()
{
    try
    {
        // Opening resource files changes the current one, and other code in the process relies on
        // that setting, so it is saved here and put back afterwards.
        ResFileRefNum const previous = CurResFile();
        ResFileRefNum bundleFile = 0;
        ResFileRefNum localizedFile = 0;
        // Keeps the reference of the bundle's main resource file for PopUpMenu, which needs it to
        // load the menu; on failure the member keeps its former value.
        if (CFBundleOpenBundleResourceFiles(Core::GetBundleRef(), &bundleFile, &localizedFile) == noErr)
            m_paletteResNum = bundleFile;
        UseResFile(previous);
    }
    catch (...)
    {
        // Without the bundle's resource files the pop-up menu is not shown; the palette still works.
    }
}

// The palette owns these wrappers through plain pointers, and DestroyADMControls deletes them. A
// non-null m_gcpButton also tells OnPaletteCreated that the set exists, so an added wrapper
// belongs in both methods.
void CMainPaletteDialog::CreateADMControls()
{
    ADMDialogRef const dialog = m_dialog;
    m_gcpButton = new CPSADMItem(dialog, eGCPButton);
    m_transformButton = new CPSADMItem(dialog, eTransformButton);
    m_mosaicButton = new CPSADMItem(dialog, eMosaicButton);
    m_tileButton = new CPSADMItem(dialog, eTileButton);
    m_geoCropButton = new CPSADMItem(dialog, eGeoCropButton);
    m_coordinateSystemInfoButton = new CPSADMItem(dialog, eCoordinateSystemInfoButton);
    m_referenceFileLink = new CPSADMHyperlink(dialog, eReferenceFileLink);
    m_coordinateSystemLink = new CPSADMHyperlink(dialog, eCoordinateSystemLink);
    m_upperLeftX = new CPSADMItem(dialog, eUpperLeftX);
    m_upperLeftY = new CPSADMItem(dialog, eUpperLeftY);
    m_lowerRightX = new CPSADMItem(dialog, eLowerRightX);
    m_lowerRightY = new CPSADMItem(dialog, eLowerRightY);
    m_pixelExtentsLine1 = new CPSADMItem(dialog, ePixelExtentsLine1);
    m_pixelExtentsLine2 = new CPSADMItem(dialog, ePixelExtentsLine2);
    m_pixelSizeLine1 = new CPSADMItem(dialog, ePixelSizeLine1);
    m_pixelSizeLine2 = new CPSADMItem(dialog, ePixelSizeLine2);
    m_rotation = new CPSADMItem(dialog, eRotation);
    m_georeferenceMode = new CPSADMItem(dialog, eGeoreferenceMode);
    // These eight are the items whose clicks become item-changed events.
    for (int const item : {eGCPButton, eTransformButton, eMosaicButton, eTileButton, eGeoCropButton, eCoordinateSystemInfoButton,
                           eReferenceFileLink, eCoordinateSystemLink})
        AddPaletteItem(item);
}

// Deleting null does nothing, so this also works when the controls were never created. The
// pointers are reset because the text and enabling helpers treat null as "no item".
void CMainPaletteDialog::DestroyADMControls()
{
    for (CPSADMItem** item : {&m_gcpButton, &m_transformButton, &m_mosaicButton, &m_tileButton, &m_geoCropButton,
                              &m_coordinateSystemInfoButton})
    {
        delete *item;
        *item = nullptr;
    }
    // The links have a pointer type of their own, so they need a separate loop.
    for (CPSADMHyperlink** link : {&m_referenceFileLink, &m_coordinateSystemLink})
    {
        delete *link;
        *link = nullptr;
    }
    for (CPSADMItem** item : {&m_upperLeftX, &m_upperLeftY, &m_lowerRightX, &m_lowerRightY, &m_pixelExtentsLine1,
                              &m_pixelExtentsLine2, &m_pixelSizeLine1, &m_pixelSizeLine2, &m_rotation, &m_georeferenceMode})
    {
        delete *item;
        *item = nullptr;
    }
}

// Puts the controls into the state for "no document": buttons and links disabled, fields showing
// N/A. The first refresh then replaces it. CreateADMControls must have run, because the wrappers
// are used here without a null check.
void CMainPaletteDialog::InitializeControls()
{
    STextTable const& texts = Texts();
    if (ADMItemRef const header = sADMDialog->GetItem(m_dialog, eHeaderPicture))
        sADMItem->SetPictureID(header, kHeaderPicture, nullptr);
    struct SButton
    {
        CPSADMItem* item;
        int32_t picture;
        // A reference is enough, since the table behind Texts() outlives this array.
        CString const& tip;
    };
    // Each number is the first of four consecutive picture ids: normal, rollover, disabled and
    // selected. For 17020 these are 17020, 17021, 17022 and 17023, so a new button needs a base
    // with three more ids following it.
    SButton const buttons[] = {{m_gcpButton, 17020, texts.gcpButtonToolTip},
                               {m_transformButton, 17030, texts.reprojectionButtonToolTip},
                               {m_mosaicButton, 17040, texts.mosaicButtonToolTip},
                               {m_tileButton, 17060, texts.tilingButtonToolTip},
                               {m_geoCropButton, 17080, texts.geoCropButtonToolTip},
                               {m_coordinateSystemInfoButton, 17050, texts.coordinateSystemInfoButtonToolTip}};
    for (SButton const& button : buttons)
    {
        // An item that the dialog lacks is skipped, and the remaining buttons are still set up.
        if (button.item->GetHandle() == nullptr)
            continue;
        sADMItem->SetHasRollOverProperty(button.item->GetHandle(), true);
        button.item->SetPictureID(button.picture);
        button.item->SetDisabledPictureID(button.picture + 2);
        button.item->SetRolloverPictureID(button.picture + 1, nullptr);
        button.item->SetSelectedPictureID(button.picture + 3);
        SetItemTip(button.item, button.tip);
        EnableItem(button.item, false);
        button.item->SetCursorID(kArrowCursorID);
    }
    SetItemText(m_referenceFileLink, texts.noReferenceFile);
    EnableItem(m_referenceFileLink, false);
    m_referenceFileLink->SetCursorID(kArrowCursorID);
    SetItemText(m_coordinateSystemLink, texts.noCoordinateSystem);
    EnableItem(m_coordinateSystemLink, false);
    m_coordinateSystemLink->SetCursorID(kArrowCursorID);
    for (int const mark : {eLayoutMark, eSmallMark, eMediumMark})
        if (ADMItemRef const item = sADMDialog->GetItem(m_dialog, mark))
            sADMItem->SetItemStyle(item, kLayoutMarkStyle);
    for (CPSADMItem* field : {m_pixelExtentsLine1, m_pixelExtentsLine2, m_pixelSizeLine1, m_pixelSizeLine2, m_rotation, m_upperLeftX,
                              m_upperLeftY, m_lowerRightX, m_lowerRightY})
        SetItemText(field, texts.notApplicable);
}

// Palette events carry the palette they concern, so each handler first drops those meant for
// another one.
void CMainPaletteDialog::OnPaletteCreated(Common::GUI::CPaletteDialog& palette)
{
    if (!IsThisPalette(palette))
        return;
    OpenBundleResourceFiles();
    // A second created event does not make a second set of wrappers.
    if (m_gcpButton != nullptr)
        return;
    // The wrappers must exist before InitializeControls, which dereferences them.
    CreateADMControls();
    InitializeControls();
}

void CMainPaletteDialog::OnPaletteShown(Common::GUI::CPaletteDialog& palette)
{
    if (!IsThisPalette(palette))
        return;
    // The refresh lets the palette appear with the current document's values instead of the
    // initial N/A texts.
    UpdateControls();
    SaveDialogSettings();
}

void CMainPaletteDialog::OnPaletteHidden(Common::GUI::CPaletteDialog& palette)
{
    if (IsThisPalette(palette))
        SaveDialogSettings();
}

void CMainPaletteDialog::OnPaletteMoved(Common::GUI::CPaletteDialog& palette)
{
    if (IsThisPalette(palette))
        SaveDialogSettings();
}

void CMainPaletteDialog::OnPaletteResized(Common::GUI::CPaletteDialog& palette)
{
    if (!IsThisPalette(palette))
        return;
    // The base class handles the new size first, so the settings are saved after the change has
    // taken effect.
    CPSADMPaletteDialog::OnPaletteResized(palette);
    SaveDialogSettings();
}

void CMainPaletteDialog::OnPaletteExpanded(Common::GUI::CPaletteDialog& palette)
{
    if (!IsThisPalette(palette))
        return;
    CPSADMPaletteDialog::OnPaletteExpanded(palette);
    SaveDialogSettings();
}

// The medium layout ends exactly at the top of the medium mark, so the mark is of no use in that
// state and is hidden; in the other states it is shown.
void CMainPaletteDialog::OnCycleStateChanged(int state)
{
    if (ADMItemRef const medium = sADMDialog->GetItem(m_dialog, eMediumMark))
        sADMItem->Show(medium, state != m_mediumCycleState);
}

// Does nothing, since menu choices are handled in OnPaletteMenuClicked.
void CMainPaletteDialog::MenuNotify(Common::GUI::ADM::IADMNotifier) {}

// The notices from here to OnGeoreferenceSynchronized all run the same full refresh. Their
// arguments are ignored, because UpdateControls asks for the current document anew.
void CMainPaletteDialog::OnApplicationLaunched()
{
    UpdateControls();
}

void CMainPaletteDialog::OnFrontDocumentChanged()
{
    UpdateControls();
}

void CMainPaletteDialog::OnPalettesToggled() {}

void CMainPaletteDialog::OnGeoreferenceChanged(int const&)
{
    UpdateControls();
}

void CMainPaletteDialog::OnMosaic(Core::Events::CMosaicEvent const&)
{
    UpdateControls();
}

// Matters even when the document stays the same: several rules and the coordinate system text
// depend on whether geodetic data is loaded. The repository is asked for that, not the argument.
void CMainPaletteDialog::OnBMDataSouceLoaded(bool)
{
    UpdateControls();
}

void CMainPaletteDialog::OnGeoreferenceSynchronized(int const&)
{
    UpdateControls();
}

bool CMainPaletteDialog::IsGeodeticDataSourceLoaded()
{
    return RezIvur::BCoordSysRepository::Instance()->IsLoaded();
}

// Reads the document cached by UpdateControls and does not look for a newer one. Both the flag and
// the pointer must agree before the document is touched.
bool CMainPaletteDialog::HasGeoreference() const
{
    return m_currentDocumentExists && m_currentDocument != nullptr && m_currentDocument->IsGeoreferenced();
}

bool CMainPaletteDialog::HasValidGeoreference() const
{
    // HasGeoreference has to come first, since it is what guarantees a document to dereference.
    return HasGeoreference() && m_currentDocument->GetGeoreference()->IsValid();
}

bool CMainPaletteDialog::IsGCPEnabled() const
{
    return m_currentDocumentExists && m_currentDocument != nullptr && m_currentDocument->SupportsGCP();
}

bool CMainPaletteDialog::IsReprojectionEnabled() const
{
    return m_currentDocumentExists && m_currentDocument != nullptr && m_currentDocument->IsTransformationEnabled(false);
}

// The current document counts among the georeferenced ones, so a count of 1 means there is nothing
// to join it with; from 2 on the command is offered.
bool CMainPaletteDialog::IsMosaicEnabled() const
{
    return HasValidGeoreference() && m_currentDocument->SupportsMosaic()
        && Core::CDocumentList::Get()->GetDocumentList(Core::eDocumentSearchGeoreferenced).size() > 1;
}

// A document without a georeference can be tiled. One with a georeference can be tiled only if
// that is valid and maintained in transform mode, so an invalid georeference blocks what a missing
// one allows.
bool CMainPaletteDialog::IsTilingEnabled() const
{
    if (!m_currentDocumentExists || m_currentDocument == nullptr)
        return false;
    if (!HasGeoreference())
        return true;
    Core::Geo::CGeoreferenceInfo const& info = *m_currentDocument->GetGeoreference();
    return info.IsValid() && info.GetMaintenanceMode() == Common::Geo::eGeoreferenceMaintenanceModeTransform;
}

// An open document is enough here; a georeference is not required. IsSpecifyReferenceFileEnabled
// borrows this rule, so a stricter test here would also disable the reference file link and menu
// entry 7.
bool CMainPaletteDialog::IsGeoCropEnabled() const
{
    return m_currentDocumentExists && m_currentDocument != nullptr;
}

bool CMainPaletteDialog::IsSpecifyReferenceFileEnabled() const
{
    return IsGeoCropEnabled();
}

bool CMainPaletteDialog::IsExportReferenceEnabled() const
{
    return HasValidGeoreference();
}

// Serves the link as well as menu entries 11 and 12, so a change affects all three.
bool CMainPaletteDialog::IsSpecifyCoordinateSystemEnabled() const
{
    return HasGeoreference() && IsGeodeticDataSourceLoaded() && m_currentDocument->GetGeoreference()->IsValid();
}

bool CMainPaletteDialog::IsImportCoordinateSystemEnabled() const
{
    return IsSpecifyCoordinateSystemEnabled();
}

// Asks for a coordinate system and loaded geodetic data but not for a valid georeference. The
// details button has the opposite needs: a valid georeference, but no loaded data.
bool CMainPaletteDialog::IsExportCoordinateSystemEnabled() const
{
    return m_currentDocumentExists && m_currentDocument != nullptr && IsGeodeticDataSourceLoaded() && HasGeoreference()
        && m_currentDocument->GetGeoreference()->HasCoordinateSystem();
}

bool CMainPaletteDialog::IsCoordinateSystemInfoEnabled() const
{
    return HasValidGeoreference() && m_currentDocument->GetGeoreference()->HasCoordinateSystem();
}

bool CMainPaletteDialog::IsEditGeodeticDatasourceEnabled() const
{
    return IsGeodeticDataSourceLoaded();
}

// Everything a refresh shows, read before anything is shown.
struct CMainPaletteDialog::STexts
{
    CString referenceText;
    CString referenceTip;
    CString coordinateSystemText;
    CString coordinateSystemTip;
    CString extentsLine1;
    // Empty when the first line holds the whole text.
    CString extentsLine2;
    CString pixelSizeLine1;
    CString pixelSizeLine2;
    CString rotation;
    CString upperLeftX;
    CString upperLeftY;
    CString lowerRightX;
    CString lowerRightY;
    // The fields are filled by position in ReadTexts, so a new one also needs its place in the
    // initializer there.
    CString mode;
};

// Starts with N/A in every field and overwrites what the document can supply. It returns early
// when there is no document, no georeference or no valid georeference, so whatever has not been
// reached by then keeps its N/A. Nothing on the dialog is touched here.
CMainPaletteDialog::STexts CMainPaletteDialog::ReadTexts() const
{
    STextTable const& table = Texts();
    CString const& na = table.notApplicable;
    STexts texts{na, na, na, na, na, na, na, na, na, na, na, na, na, na};
    if (!m_currentDocumentExists || m_currentDocument == nullptr)
    {
        texts.mode = table.modeNoDocumentOpen;
        return texts;
    }
    if (!m_currentDocument->IsGeoreferenced())
    {
        // The link becomes an invitation to choose a reference file. No coordinate system can be
        // chosen before that, so its tip is empty.
        texts.referenceText = table.specify;
        texts.referenceTip = table.specifyReferenceFileTip;
        texts.coordinateSystemText = table.noCoordinateSystem;
        texts.coordinateSystemTip = CString();
        return texts;
    }
    Core::Geo::CGeoreferenceFile const& georeference = *m_currentDocument->GetGeoreference();
    texts.referenceText = Common::Utilities::CFilePathUtils::GetFileName(georeference.GetPath());
    texts.referenceTip = georeference.GetPath();
    // Null stands for "no coordinate system"; the unit lookup further down relies on the same
    // pointer.
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const system =
        georeference.HasCoordinateSystem() ? georeference.GetCoordinateSystem() : RezIvur::BSharedPtr<RezIvur::BCoordSys>();
    if (system)
    {
        texts.coordinateSystemText = CString(QString::fromStdWString(system->GetName()));
        texts.coordinateSystemTip = texts.coordinateSystemText;
    }
    else if (!IsGeodeticDataSourceLoaded())
    {
        // The link is disabled in this case, because choosing a system needs loaded data; the text
        // gives the reason, and there is no tip inviting a click.
        texts.coordinateSystemText = table.specifyCoordinateSystemNoDataLoaded;
        texts.coordinateSystemTip = CString();
    }
    else
    {
        texts.coordinateSystemText = table.specify;
        texts.coordinateSystemTip = table.specifyCoordinateSystemTip;
    }
    // The file name and coordinate system are already set and remain visible; sizes, corners and
    // rotation stay N/A because they would be computed from an unusable georeference.
    if (!georeference.IsValid())
    {
        texts.mode = table.modeLabelInvalidGeoreference;
        return texts;
    }
    Common::Photoshop::CDocumentGeometry const geometry = m_currentDocument->GetGeometry();
    texts.mode = Core::Geo::CGeoBase::GetModeName(georeference.GetMaintenanceMode());

    // With the English template "800 x 600 px" has 12 characters and stays on one line, while
    // "1024 x 768 px" has 13 and becomes "1024 x" and "768 px".
    texts.extentsLine1 = CString(QString(table.pixelExtentsTemplate).arg(geometry.width).arg(geometry.height));
    texts.extentsLine2 = CString();
    if (texts.extentsLine1.length() > kLineLimit)
    {
        texts.extentsLine1 = CString(QString(table.pixelExtentsTemplateX).arg(geometry.width));
        texts.extentsLine2 = CString(QString(table.pixelExtentsTemplateY).arg(geometry.height));
    }

    // Stays empty when there is no coordinate system or it has no unit, so the numbers are then
    // shown without one.
    QString unit;
    if (system)
        if (RezIvur::BSharedPtr<RezIvur::BUnit> const units = system->GetUnits())
            unit = QString::fromStdWString(units->GetAbbreviation());

    double pixelX = 0.0;
    double pixelY = 0.0;
    m_currentDocument->GetPixelSizeFromCurrentState(pixelX, pixelY);
    // Two finite values with eight decimals need at least 20 characters, so the English text
    // always takes both lines, such as "0.50000000 x" and "0.50000000 m".
    texts.pixelSizeLine1 = CString(QString(table.pixelSizeTemplate).arg(Fixed8(pixelX), Fixed8(pixelY), unit));
    texts.pixelSizeLine2 = CString();
    if (texts.pixelSizeLine1.length() > kLineLimit)
    {
        texts.pixelSizeLine1 = CString(QString(table.pixelSizeTemplateX).arg(Fixed8(pixelX)));
        texts.pixelSizeLine2 = CString(QString(table.pixelSizeTemplateY).arg(Fixed8(pixelY), unit));
    }

    Common::CVertex<double> const upperLeft = m_currentDocument->GetCornerCoordinates(Common::Photoshop::eTopLeft, &geometry);
    Common::CVertex<double> const lowerRightPixel = geometry.GetCorner(Common::Photoshop::eBottomRight);
    // One pixel is added in both directions before the conversion to world coordinates, so the
    // result lies one pixel beyond the corner that the geometry reports.
    Common::CVertex<double> const lowerRight =
        georeference.Page2World(Common::CVertex<double>(lowerRightPixel.GetX() + 1.0, lowerRightPixel.GetY() + 1.0));
    // Captures the unit by reference and adds it after the number was shortened, so the finished
    // field can be longer than kCornerLimit.
    auto corner = [&](double value) { return CString(QString(table.cornerTemplate).arg(ValueToString(value, kCornerLimit), unit)); };
    texts.upperLeftX = corner(upperLeft.GetX());
    texts.upperLeftY = corner(upperLeft.GetY());
    texts.lowerRightX = corner(lowerRight.GetX());
    texts.lowerRightY = corner(lowerRight.GetY());

    // Six significant digits are kept, so 12.3456789 shows as 12.3457. A georeference from which
    // no rotation can be calculated shows N/A.
    texts.rotation = georeference.IsRotationCalculatable() ? CString(QString::number(georeference.GetRotation(), 'g', 6)) : na;
    return texts;
}

// Uses the same rules as the menu table, so a button and its menu entry agree. The cached document
// must be set beforehand.
void CMainPaletteDialog::EnableControls()
{
    EnableItem(m_gcpButton, IsGCPEnabled());
    EnableItem(m_mosaicButton, IsMosaicEnabled());
    EnableItem(m_transformButton, IsReprojectionEnabled());
    EnableItem(m_tileButton, IsTilingEnabled());
    EnableItem(m_geoCropButton, IsGeoCropEnabled());
    EnableItem(m_coordinateSystemInfoButton, IsCoordinateSystemInfoEnabled());
    EnableItem(m_coordinateSystemLink, IsSpecifyCoordinateSystemEnabled());
    EnableItem(m_referenceFileLink, IsSpecifyReferenceFileEnabled());
}

void CMainPaletteDialog::ShowTexts(STexts const& texts)
{
    SetItemText(m_coordinateSystemLink, texts.coordinateSystemText);
    SetItemTip(m_coordinateSystemLink, texts.coordinateSystemTip);
    SetItemText(m_referenceFileLink, texts.referenceText);
    SetItemTip(m_referenceFileLink, texts.referenceTip);
    SetItemText(m_pixelExtentsLine1, texts.extentsLine1);
    SetItemText(m_pixelExtentsLine2, texts.extentsLine2);
    SetItemText(m_pixelSizeLine1, texts.pixelSizeLine1);
    SetItemText(m_pixelSizeLine2, texts.pixelSizeLine2);
    SetItemText(m_rotation, texts.rotation);
    SetItemText(m_upperLeftX, texts.upperLeftX);
    SetItemText(m_upperLeftY, texts.upperLeftY);
    SetItemText(m_lowerRightX, texts.lowerRightX);
    SetItemText(m_lowerRightY, texts.lowerRightY);
    SetItemText(m_georeferenceMode, texts.mode);
}

void CMainPaletteDialog::UpdateControls()
{
    // Held until the method returns, so every question put to the document below runs with the
    // Listener as the current plug-in.
    CListenerCurrent const current;
    Core::CDocumentList const* const list = Core::CDocumentList::Get();
    // Both members are set before anything else, since the enabling rules, the texts and the menu
    // all work from them.
    m_currentDocumentExists = list->IsOpenDocument();
    m_currentDocument = list->GetCurrentDocument();
    EnableControls();
    // Every text is read before any is shown: a failure leaves them all as they were.
    ShowTexts(ReadTexts());
    UpdateMenu();
    // Asks for a redraw of the whole dialog, after all items have their new state.
    if (m_dialog != nullptr)
        sADMDialog->Invalidate(m_dialog);
}

// Sends the request through the event queue and has it processed at once, so the menu does not
// wait for a later round of events. OnPaletteUpdateMenu does the work.
void CMainPaletteDialog::UpdateMenu()
{
    Common::Events::CEventDispatcher::PostEvent(new Common::Events::Palette::CPaletteUpdateMenuEvent(*this));
    Common::Events::CEventDispatcher::ProcessEvents();
}

// Shortens a number to `limit` characters by giving up decimals and never cuts digits before the
// point. With limit 12, 1234567.891234 has 14 characters, 2 too many, so 4 of the 6 decimals
// remain: "1234567.8912".
CString CMainPaletteDialog::ValueToString(double value, unsigned int limit)
{
    constexpr int kPrintfDecimals = 6;
    std::string const printed = Printed(value, kPrintfDecimals);
    std::size_t const point = printed.find('.');
    if (printed.size() <= limit)
        return CString(QString::fromStdString(printed));
    long const excess = static_cast<long>(printed.size()) - static_cast<long>(limit);
    // Characters after the point minus the excess. For 12345678901 the text has 18 characters, and
    // 6 - 6 leaves 0 decimals, which prints "12345678901". For 1234567890123 it is 6 - 8 = -2, so
    // even the whole part is too long.
    long const decimals = point == std::string::npos ? -1 : static_cast<long>(printed.size()) - static_cast<long>(point) - 1 - excess;
    // A negative count switches to "%g" with its six significant digits: 1234567890123 becomes
    // "1.23457e+12".
    return CString(QString::fromStdString(Printed(value, decimals < 0 ? kGeneralNotation : static_cast<int>(decimals))));
}

unsigned long CMainPaletteDialog::PickOfItem(int itemID)
{
    for (SItemPick const& pick : kItemPicks)
        if (pick.itemID == itemID)
            return pick.pick;
    // Pick reads 0 as "nothing chosen", so no table entry may use it as its code.
    return 0;
}

// Stores the choice and returns without running the command, which waits for the idle call. A code
// of 0 only clears the stored choice.
void CMainPaletteDialog::Pick(unsigned long id)
{
    SetLastSelectedItemID(id);
    if (id == 0)
        return;
    // Marks a choice as pending; OnPaletteItemChanged ignores further clicks while this is set.
    EnableUserActionProcessing(true);
    // The answers a script queued for the pick's dialogs, before the idle call that runs it.
    Core::CScriptSuiteBridge::TakeAnswers();
    Core::CScriptSuiteBridge::Trace(("palette pick " + Core::Events::QuotedCode(static_cast<uint32_t>(id)) + " waits for the idle call").c_str());
    SelectCollapsedFrontDocumentWindow();
}

void CMainPaletteDialog::OnPaletteItemChanged(Common::GUI::CPaletteDialog& palette, Common::GUI::CPaletteItem& item)
{
    // Besides events of other palettes, this drops clicks while an earlier choice is pending and
    // while the current document cannot be accessed.
    if (!IsThisPalette(palette) || IsUserActionProcessingEnabled() || !Core::CDocument::IsCurrentDocumentAccessible())
        return;
    Pick(PickOfItem(item.GetItemId()));
}

// Sets the state and text of the fly-out entries. PopUpMenu later copies these enabled states, so
// they must be current before the menu opens.
void CMainPaletteDialog::OnPaletteUpdateMenu(Common::GUI::CPaletteDialog& palette)
{
    if (!IsThisPalette(palette))
        return;
    for (ADMEntryRef const entry : MenuEntries(m_dialog))
    {
        if (sADMEntry->IsSeparator(entry) != 0)
            continue;
        CString text;
        bool enabled = true;
        if (SMenuEntry const* const known = FindMenuEntry(sADMEntry->GetID(entry)))
        {
            // Translated on each update, unlike the texts kept in the static table.
            text = Tr(known->text);
            enabled = IsMenuEntryEnabled(*known);
        }
        sADMEntry->Enable(entry, enabled);
        sADMEntry->SetTextW(entry, text.uc_str());
    }
}

void CMainPaletteDialog::OnPaletteMenuClicked(Common::GUI::CPaletteDialog& palette, int id)
{
    if (!IsThisPalette(palette) || sADMDialog->IsEnabled(m_dialog) == 0)
        return;
    // The access test applies only when a document is open; without one, entries such as
    // Preferences must still work.
    if (Core::CDocumentList::Get()->IsOpenDocument() && !Core::CDocument::IsCurrentDocumentAccessible())
        return;
    SMenuEntry const* const entry = FindMenuEntry(id);
    if (entry == nullptr)
    {
        SetLastSelectedItemID(0);
        return;
    }
    // The rule is asked again at the click, because the choice may come from the editor's menu
    // hook and not from an entry whose state was just refreshed.
    if (!IsMenuEntryEnabled(*entry))
        return;
    Pick(entry->pick);
}

// Tells whether a menu choice belongs to the palette. The number alone would not do, since other
// menus have items with the same numbers, so the text must match exactly as well.
bool CMainPaletteDialog::IsThereMenuItem(int id, CFStringRef const& text)
{
    // Get() is used only once a palette is known to exist; without one no choice can be its own.
    if (!Exists() || text == nullptr)
        return false;
    for (ADMEntryRef const entry : MenuEntries(Get()->m_dialog))
    {
        if (sADMEntry->IsSeparator(entry) != 0 || sADMEntry->GetID(entry) != id)
            continue;
        std::u16string const units = EntryText(entry);
        CFStringRef const entryText =
            CFStringCreateWithCharacters(kCFAllocatorDefault, reinterpret_cast<UniChar const*>(units.data()), static_cast<CFIndex>(units.size()));
        bool const same = entryText != nullptr && CFStringCompare(entryText, text, 0) == kCFCompareEqualTo;
        CFRelease(entryText);
        if (same)
            return true;
    }
    return false;
}

// Returns false for a choice that is not the palette's, so the caller can pass it on. The item
// number is also used as the entry id, which works because the ids equal the menu positions.
bool CMainPaletteDialog::TakeHostMenuPick(MenuItemIndex item, QString const& text)
{
    CFStringRef const picked =
        CFStringCreateWithCharacters(kCFAllocatorDefault, reinterpret_cast<UniChar const*>(text.utf16()), static_cast<CFIndex>(text.size()));
    bool const own = IsThereMenuItem(item, picked);
    CFRelease(picked);
    if (!own)
        return false;
    // Goes through the event queue like a click in the fly-out menu, so OnPaletteMenuClicked
    // applies the same checks to both.
    Common::Events::CEventDispatcher::PostEvent(new Common::Events::Palette::CPaletteMenuClickedEvent(*Get(), item));
    Common::Events::CEventDispatcher::ProcessEvents();
    return true;
}

void CMainPaletteDialog::EnableToolTips(bool enable)
{
    // The casts give the links and buttons one common pointer type, which the braced list
    // requires.
    for (CPSADMItem* item : {static_cast<CPSADMItem*>(m_referenceFileLink), static_cast<CPSADMItem*>(m_coordinateSystemLink), m_mosaicButton,
                             m_transformButton, m_gcpButton, m_coordinateSystemInfoButton})
        if (item != nullptr && item->GetHandle() != nullptr)
            sADMItem->EnableTip(item->GetHandle(), enable);
}

// Shows the palette's menu at the right edge of the menu button, halfway down: with a top of 100
// and a bottom of 120 it opens at 110.
void CMainPaletteDialog::PopUpMenu()
{
    ADMItemRef const menuButton = sADMDialog->GetItem(m_dialog, kADMMenuItemID);
    if (menuButton == nullptr)
        return;
    ADMRect bounds{};
    sADMItem->GetLocalRect(menuButton, &bounds);
    // The item's rectangle is relative to the dialog, but the Menu Manager expects screen
    // coordinates.
    sADMItem->LocalToScreenRect(menuButton, &bounds);
    ResFileRefNum const previous = CurResFile();
    // GetMenu looks in the current resource file first, so the palette's own file is made current
    // for the call and the former one is restored at the end.
    UseResFile(m_paletteResNum);
    if (MenuRef const menu = GetMenu(kMenuID))
    {
        std::vector<ADMEntryRef> const entries = MenuEntries(m_dialog);
        for (std::size_t index = 0; index < entries.size(); ++index)
        {
            // Menu Manager items count from 1, so list position 0 is item 1.
            auto const item = static_cast<MenuItemIndex>(index + 1);
            if (sADMEntry->IsEnabled(entries[index]) != 0)
                EnableMenuItem(menu, item);
            else
                DisableMenuItem(menu, item);
        }
        // The choice comes back as a menu command through the editor's command hook.
        PopUpMenuSelect(menu, static_cast<short>(bounds.top + (bounds.bottom - bounds.top) / 2), bounds.right, 0);
    }
    UseResFile(previous);
}

// Handles both registrations made in InstallWindowHandlers. Nearly every path returns
// eventNotHandledErr, which lets normal processing continue; only noErr stops it.
OSStatus CMainPaletteDialog::WindowEventHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* const palette = static_cast<CMainPaletteDialog*>(userData);
    WindowRef const front = FrontWindow();
    WindowClass frontClass = 0;
    if (palette == nullptr || front == nullptr || GetWindowClass(front, &frontClass) != noErr)
        return eventNotHandledErr;
    UInt32 const eventClass = GetEventClass(event);
    UInt32 const kind = GetEventKind(event);
    if (eventClass == kEventClassMouse && kind == kEventMouseDown)
    {
        // A modal window in front must keep the user's attention, so the click is swallowed and
        // the palette does not react.
        if (IsModalWindowClass(frontClass))
            return noErr;
        // Compares with the shared window because the callback is static; when the palette is not
        // the front window, the click is left to the normal handling.
        if (Core::VersionIsCS2() || front != m_paletteWindow)
            return eventNotHandledErr;
        Point location{};
        if (GetEventParameter(event, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof location, nullptr, &location) != noErr)
            return eventNotHandledErr;
        ADMItemRef const menuButton = sADMDialog->GetItem(palette->m_dialog, kADMMenuItemID);
        if (menuButton == nullptr)
            return eventNotHandledErr;
        ADMRect bounds{};
        sADMItem->GetLocalRect(menuButton, &bounds);
        sADMItem->LocalToScreenRect(menuButton, &bounds);
        // The vertical coordinate comes first in an IADMPoint, the reverse of the usual x, y
        // order.
        if (Common::GUI::ADM::CBaseADMDialog::IsPointInRect(bounds, Common::GUI::ADM::IADMPoint(location.v, location.h)))
            palette->PopUpMenu();
        return eventNotHandledErr;
    }
    // Tips are switched off when a modal window becomes the front one and on again when another
    // kind of window does.
    if (eventClass == kEventClassApplication && kind == kEventAppActiveWindowChanged)
        palette->EnableToolTips(!IsModalWindowClass(frontClass));
    return eventNotHandledErr;
}

bool CMainPaletteDialog::Track(Common::GUI::ADM::IADMTracker tracker)
{
    if (sADMTracker->GetAction(tracker) == kButtonUpAction)
    {
        ADMPoint point{};
        sADMTracker->GetPoint(nullptr, &point);
        Rect titleBar{};
        if (GetWindow() != nullptr && GetWindowBounds(GetWindow(), kWindowTitleBarRgn, &titleBar) == noErr
            && PtInRect(Point{point.v, point.h}, &titleBar))
            Common::Photoshop::ClickMiddleTitleBar(GetWindow());
    }
    // The base class sees every action, including a button-up that was just passed on to the title
    // bar, and its result decides the return value.
    return CPSADMPaletteDialog::Track(tracker);
}

// Does nothing without a palette or dialog. While the dialog is disabled, OnPaletteMenuClicked
// also turns menu choices away.
void CMainPaletteDialog::EnableWindowIfShown(bool enable)
{
    if (Exists() && Get()->GetHandle() != nullptr)
        sADMDialog->Enable(Get()->GetHandle(), enable);
}

} // namespace ORV::MainPalette
