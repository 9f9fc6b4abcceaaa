#pragma once

#include "Common/Code/GUI/ADM/CPSADMPaletteDialog.h"
#include "Common/Code/General/CSingleton.h"
#include "Common/Code/General/CString.h"
#include "Core/Events/CGeoEventHandler.h"
#include "Core/Events/CMainPaletteEventHandler.h"
#include "Platform/Carbon/Resources.h"
#include "Platform/CarbonUI/CarbonEvents.h"
#include "Platform/CarbonUI/CarbonWindows.h"
#include "Platform/CarbonUI/Menus.h"

#include <QString>

namespace Common::Photoshop::GUI::ADM
{
class CPSADMHyperlink;
class CPSADMItem;
} // namespace Common::Photoshop::GUI::ADM

namespace ORV::Core
{
class CDocument;
}

namespace ORV::MainPalette
{

// The handler interfaces of the product events carry their own event-handler bases, never
// registered: the object is registered once, through the framework's virtual base.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winaccessible-base"
// The product's main palette: the current document's georeference (reference file, coordinate
// system, mode, extents, pixel size, rotation, corners), picture buttons and two links for the
// commands, and a menu with every command. Its buttons, links and menu entries never run a command:
// they store the pick (a palette item id, 'HllA' to 'HllS') and mark it pending; the Listener's idle
// call runs it. Everything it shows comes from the last refresh, which the product's events start.
class CMainPaletteDialog : public Common::Photoshop::GUI::ADM::CPSADMPaletteDialog,
                           public Core::Events::CMainPaletteEventHandler,
                           public Core::Events::CGeoEventHandler,
                           public Common::CSingleton<CMainPaletteDialog>
{
public:
    static constexpr int kDialogID = 18000;
    static constexpr int kMenuID = 19000;

    // The ADM framework's Create and Destroy are the dialog's: these names mean the singleton.
    using Common::CSingleton<CMainPaletteDialog>::Create;
    using Common::CSingleton<CMainPaletteDialog>::Destroy;

    // Build it through Create(), while the event dispatcher drains its queue: the palette-created
    // event posted during construction must reach this object, not the framework's handler.
    CMainPaletteDialog();
    ~CMainPaletteDialog() override;

    // The ADM framework.
    bool Track(Common::GUI::ADM::IADMTracker tracker) override;
    // Menu choices reach the palette only as menu-clicked events.
    void MenuNotify(Common::GUI::ADM::IADMNotifier notifier) override;
    void OnCycleStateChanged(int state) override;

    // Palette events; each acts only on this palette's own.
    void OnPaletteCreated(Common::GUI::CPaletteDialog& palette) override;
    void OnPaletteExpanded(Common::GUI::CPaletteDialog& palette) override;
    void OnPaletteResized(Common::GUI::CPaletteDialog& palette) override;
    void OnPaletteMenuClicked(Common::GUI::CPaletteDialog& palette, int id) override;
    void OnPaletteItemChanged(Common::GUI::CPaletteDialog& palette, Common::GUI::CPaletteItem& item) override;
    void OnPaletteUpdateMenu(Common::GUI::CPaletteDialog& palette) override;
    void OnPaletteShown(Common::GUI::CPaletteDialog& palette) override;
    void OnPaletteHidden(Common::GUI::CPaletteDialog& palette) override;
    void OnPaletteMoved(Common::GUI::CPaletteDialog& palette) override;

    // The product's events: each refreshes the palette.
    void OnApplicationLaunched() override;
    void OnFrontDocumentChanged() override;
    void OnPalettesToggled() override;
    void OnGeoreferenceChanged(int const& documentID) override;
    void OnMosaic(Core::Events::CMosaicEvent const& event) override;
    void OnBMDataSouceLoaded(bool loaded) override;
    void OnGeoreferenceSynchronized(int const& documentID) override;

    // The enabling rules, over the document state of the last refresh.
    bool IsGCPEnabled() const;
    bool IsReprojectionEnabled() const;
    bool IsMosaicEnabled() const;
    bool IsTilingEnabled() const;
    bool IsGeoCropEnabled() const;
    bool IsSpecifyReferenceFileEnabled() const;
    bool IsExportReferenceEnabled() const;
    bool IsSpecifyCoordinateSystemEnabled() const;
    bool IsImportCoordinateSystemEnabled() const;
    bool IsExportCoordinateSystemEnabled() const;
    bool IsCoordinateSystemInfoEnabled() const;
    bool IsEditGeodeticDatasourceEnabled() const;

    // Reads the current document and sets every enabled state, text and tip, then the menu.
    void UpdateControls();
    // Posts the menu update for this palette and drains the queue.
    void UpdateMenu();

    // The number as "%f" text of at most `limit` characters where decimals can go, else as "%g".
    static Common::CString ValueToString(double value, unsigned int limit);

    // The pending pick: the flag says a pick waits; the id stays the last one stored.
    void EnableUserActionProcessing(bool enable) { m_isUserActionPending = enable; }
    bool IsUserActionProcessingEnabled() const { return m_isUserActionPending; }
    unsigned long GetLastSelectedItemID() const { return m_lastSelectedItemID; }
    void SetLastSelectedItemID(unsigned long id) { m_lastSelectedItemID = id; }

    // The tool tips of the links and of the GCP, Transform, Mosaic and details buttons.
    void EnableToolTips(bool enable);
    // Enables or disables the palette's window while a command runs; nothing when there is no
    // palette window (none was made, or the Listener removed it).
    static void EnableWindowIfShown(bool enable);

    // True when the palette's menu has an entry, not a separator, with this id and exactly this
    // text. False when there is no palette: nothing builds one after the Listener removed it.
    static bool IsThereMenuItem(int id, CFStringRef const& text);
    // The editor's menu command hook offers every menu pick here: one of the palette's own entries
    // becomes a menu-clicked event of the palette, delivered at once. True when it was one.
    static bool TakeHostMenuPick(MenuItemIndex item, QString const& text);

    // Mouse-down on the palette window (the menu button pops menu 19000 where ADM does not show
    // it) and active-window changes of the application (tool tips off under a modal window).
    static OSStatus WindowEventHandler(EventHandlerCallRef call, EventRef event, void* userData);

    // The palette's window and the bundle's resource files, which the pop-up menu comes from.
    static inline WindowRef m_paletteWindow = nullptr;
    static inline ResFileRefNum m_paletteResNum = 0;

private:
    // The picks of the buttons and links; 0 for any other item.
    static unsigned long PickOfItem(int itemID);

    using CPSADMItem = Common::Photoshop::GUI::ADM::CPSADMItem;
    using CPSADMHyperlink = Common::Photoshop::GUI::ADM::CPSADMHyperlink;

    struct SMenuEntry;
    static SMenuEntry const* FindMenuEntry(int id);
    bool IsMenuEntryEnabled(SMenuEntry const& entry) const;

    void CreateADMControls();
    void DestroyADMControls();
    void InitializeControls();
    void InstallWindowHandlers();
    void RemoveWindowHandlers();
    void AddCycleStates();
    void OpenBundleResourceFiles();
    // Stores the pick and marks it pending; a collapsed front document window is brought up.
    void Pick(unsigned long id);
    void PopUpMenu();
    // Palettes are the same by identity.
    bool IsThisPalette(Common::GUI::CPaletteDialog const& palette) const
    {
        return &palette == static_cast<Common::GUI::CPaletteDialog const*>(this);
    }
    bool HasValidGeoreference() const;
    bool HasGeoreference() const;
    static bool IsGeodeticDataSourceLoaded();

    struct STexts;
    STexts ReadTexts() const;
    void ShowTexts(STexts const& texts);
    void EnableControls();

    CPSADMHyperlink* m_referenceFileLink = nullptr;
    CPSADMHyperlink* m_coordinateSystemLink = nullptr;
    CPSADMItem* m_gcpButton = nullptr;
    CPSADMItem* m_transformButton = nullptr;
    CPSADMItem* m_mosaicButton = nullptr;
    CPSADMItem* m_tileButton = nullptr;
    CPSADMItem* m_geoCropButton = nullptr;
    CPSADMItem* m_pixelSizeLine1 = nullptr;
    CPSADMItem* m_pixelSizeLine2 = nullptr;
    CPSADMItem* m_pixelExtentsLine1 = nullptr;
    CPSADMItem* m_pixelExtentsLine2 = nullptr;
    CPSADMItem* m_rotation = nullptr;
    CPSADMItem* m_georeferenceMode = nullptr;
    CPSADMItem* m_upperLeftX = nullptr;
    CPSADMItem* m_upperLeftY = nullptr;
    CPSADMItem* m_lowerRightX = nullptr;
    CPSADMItem* m_lowerRightY = nullptr;
    CPSADMItem* m_coordinateSystemInfoButton = nullptr;
    int m_smallCycleState = 0;
    int m_mediumCycleState = 0;
    int m_fullCycleState = 0;
    bool m_isUserActionPending = false;
    unsigned long m_lastSelectedItemID = 0;
    bool m_currentDocumentExists = false;
    Core::CDocument* m_currentDocument = nullptr;

    EventHandlerUPP m_windowHandlerProc = nullptr;
    EventHandlerRef m_mouseHandler = nullptr;
    EventHandlerRef m_applicationHandler = nullptr;
};
#pragma GCC diagnostic pop

} // namespace ORV::MainPalette
