/*
 * Runs a dialog-manager palette: it turns window notifications into palette events, restores and
 * saves the palette's placement, and steps cycled palettes through their sizes. The constructor's
 * Create call leads back into Init, which sets the minimums, announces the palette, loads its
 * settings and attaches its menu. Notify and MenuNotify post an event and process the queue at
 * once, so handlers run inside the dialog manager's callback. The cycle handlers share the current
 * state, the remembered state and the pending flag, and the destructor saves the settings while
 * the dialog handle is still held.
 */
#include "Common/Code/GUI/ADM/CADMPaletteDialog.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/Events/CPaletteCollapsedEvent.h"
#include "Common/Code/Events/CPaletteCreatedEvent.h"
#include "Common/Code/Events/CPaletteCycledEvent.h"
#include "Common/Code/Events/CPaletteExpandedEvent.h"
#include "Common/Code/Events/CPaletteGotFocusEvent.h"
#include "Common/Code/Events/CPaletteHiddenEvent.h"
#include "Common/Code/Events/CPaletteLostFocusEvent.h"
#include "Common/Code/Events/CPaletteMenuClickedEvent.h"
#include "Common/Code/Events/CPaletteMovedEvent.h"
#include "Common/Code/Events/CPaletteResizedEvent.h"
#include "Common/Code/Events/CPaletteShownEvent.h"
#include "Common/Code/GUI/ADM/ADMSuites.h"
#include "Common/Code/GUI/CErrorFunnel.h"
#include "Common/Code/Photoshop/CAdobeException.h"
#include "Common/Code/Photoshop/CAdobePlugin.h"
#include "Common/Code/Photoshop/CHostVersion.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Platform/CarbonUI/CarbonWindows.h"

#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

namespace Common::GUI::ADM
{

namespace
{

using Preferences::CPreferences;

// The height by which the bounds exceed the local rectangle when a palette floats. IsAnchored
// tests for it and GetDialogBounds adds it.
constexpr int kBoundsTallerWhenFloating = 30;
constexpr int kAnchoredExtraHeight = 12;

// Null when there is no current plug-in; callers pass the result on unchecked.
SPPlugin* CurrentPluginRef()
{
    CAdobePlugin* const plugin = CAdobePlugin::GetCurrentPlugin();
    return plugin != nullptr ? plugin->GetPluginRef() : nullptr;
}

// Copies of a CString as the 8-bit ASCII text the dialog manager takes.
std::string Ascii(CString const& text)
{
    return text.toLatin1().toStdString();
}

} // namespace

CADMPaletteDialog::CADMPaletteDialog(int dialogID, CString const& name, CString const& title, CString const& preferenceGroup,
                                     CString const& defaultPaletteGroup, int menuID, ADMDialogStyle style, int minWidth,
                                     int minHeight, int options, bool defaultVisibility, int defaultWidth, int defaultHeight,
                                     int defaultX, int defaultY)
    : CPluginDialog(dialogID), m_menuID(menuID), m_minHeight(minHeight), m_minWidth(minWidth), m_preferenceGroup(preferenceGroup),
      m_defaultPaletteGroup(defaultPaletteGroup), m_defaultVisibility(defaultVisibility), m_defaultWidth(defaultWidth),
      m_defaultHeight(defaultHeight), m_defaultX(defaultX), m_defaultY(defaultY), m_style(style)
{
    std::string nameText = Ascii(name);
    // Init runs before this call returns, so it relies on the members from the initialiser list,
    // and virtual calls made there resolve to this class, not to a derived one. The name is passed
    // from a local string because Create takes a writable character pointer.
    Create(CurrentPluginRef(), nameText.data(), dialogID, style, options);
    if (m_dialog != nullptr)
        sADMDialog->SetTextW(m_dialog, title.uc_str());
}

CADMPaletteDialog::~CADMPaletteDialog()
{
    // An exception leaving a destructor would end the program, so failures to save are only
    // logged.
    try
    {
        SaveDialogSettings();
    }
    catch (CException const& error)
    {
        qWarning("The palette's settings could not be saved: %s", error.GetString().toUtf8().constData());
    }
    catch (std::exception const& error)
    {
        qWarning("The palette's settings could not be saved: %s", error.what());
    }
    catch (...)
    {
        qWarning("The palette's settings could not be saved");
    }
}

void CADMPaletteDialog::Post(Events::CEvent* event)
{
    // Owns the event until release hands it to the dispatcher, so it is freed if the funnel fails
    // before that point.
    std::unique_ptr<Events::CEvent> owned(event);
    CErrorFunnel::Run(
        [&owned]
        {
            Events::CEventDispatcher::PostEvent(owned.release());
            Events::CEventDispatcher::ProcessEvents();
        });
}

ADMErr CADMPaletteDialog::Init()
{
    ADMErr result = kADMNoErr;
    CErrorFunnel::Run(
        [this, &result]
        {
            SetMinWidth(kMinPaletteWidth);
            SetMinHeight(kMinPaletteHeight);
            result = CBaseADMDialog::Init();
            if (result == kADMNoErr)
            {
                // Handlers of the created event run before the stored settings are applied below,
                // so what they set up is in place when the settings load.
                Events::CEventDispatcher::PostEvent(new Events::Palette::CPaletteCreatedEvent(*this));
                Events::CEventDispatcher::ProcessEvents();
            }
            LoadDialogSettings();
            // -1 stands for a palette without a menu; other values below 1 reach InitMenu, which
            // logs them and leaves the menu alone.
            if (m_menuID != -1)
                InitMenu();
        });
    return result;
}

int CADMPaletteDialog::GetDefaultPositionCode() const
{
    return kADMDialogGroupDefaultCode;
}

// Plain and tabbed floating palettes may be smaller than the common minimum; for the other styles
// the minimum getters and setters raise values to it.
bool CADMPaletteDialog::IsMinimumClamped() const
{
    return m_style != kADMFloatingDialogStyle && m_style != kADMTabbedFloatingDialogStyle;
}

int CADMPaletteDialog::GetMinWidth() const
{
    int const width = sADMDialog->GetMinWidth(m_dialog);
    return IsMinimumClamped() ? std::max(width, kMinPaletteWidth) : width;
}

int CADMPaletteDialog::GetMinHeight() const
{
    int const height = sADMDialog->GetMinHeight(m_dialog);
    return IsMinimumClamped() ? std::max(height, kMinPaletteHeight) : height;
}

void CADMPaletteDialog::SetMinWidth(int width)
{
    if (IsMinimumClamped())
        width = std::max(width, kMinPaletteWidth);
    sADMDialog->SetMinWidth(m_dialog, width);
    // A palette narrower than the new minimum is widened right away.
    CheckSize();
}

void CADMPaletteDialog::SetMinHeight(int height)
{
    if (IsMinimumClamped())
        height = std::max(height, kMinPaletteHeight);
    sADMDialog->SetMinHeight(m_dialog, height);
    CheckSize();
}

// Grows the palette to its minimums and never shrinks it. With minimums of 200 by 100, a palette
// of 150 by 300 becomes 200 by 300; one of 250 by 300 is left alone.
void CADMPaletteDialog::CheckSize()
{
    ADMRect bounds{};
    sADMDialog->GetBoundsRect(m_dialog, &bounds);
    int const width = bounds.right - bounds.left;
    int const height = bounds.bottom - bounds.top;
    int const minWidth = GetMinWidth();
    int const minHeight = GetMinHeight();
    if (width < minWidth || height < minHeight)
        sADMDialog->Size(m_dialog, std::max(width, minWidth), std::max(height, minHeight));
}

void CADMPaletteDialog::SetFixedSize(int width, int height)
{
    // Sized first, so that the CheckSize calls made by the two minimum setters find the palette at
    // the requested size already.
    sADMDialog->Size(m_dialog, width, height);
    SetMinWidth(width);
    sADMDialog->SetMaxWidth(m_dialog, width);
    SetMinHeight(height);
    sADMDialog->SetMaxHeight(m_dialog, height);
}

bool CADMPaletteDialog::IsVisible() const
{
    return sADMDialog->IsVisible(m_dialog) != 0;
}

void CADMPaletteDialog::Show(bool show)
{
    sADMDialog->Show(m_dialog, show);
}

void CADMPaletteDialog::SetLocked(bool locked)
{
    // Disabling the dialog also makes MenuNotify ignore its menu.
    sADMDialog->Enable(m_dialog, !locked);
    for (IADMItem item : GetItemsList(GetDialog()))
        item.Enable(!locked);
    // Unlocking has just enabled every item, so the palette gets the chance to disable again those
    // its state does not allow.
    if (!locked)
        UpdateWidgetStates();
}

void CADMPaletteDialog::UpdateWidgetStates() {}

void CADMPaletteDialog::OnCycleStateChanged(int) {}

void CADMPaletteDialog::OnPaletteCreated(CPaletteDialog&) {}

// Judges by the height of the frame: bounds 230 high around a local rectangle of 200 differ by 30,
// which means floating; any other difference, such as 12, counts as anchored.
bool CADMPaletteDialog::IsAnchored() const
{
    ADMRect bounds{};
    ADMRect local{};
    sADMDialog->GetBoundsRect(m_dialog, &bounds);
    sADMDialog->GetLocalRect(m_dialog, &local);
    return (bounds.bottom - bounds.top) - (local.bottom - local.top) != kBoundsTallerWhenFloating;
}

IADMRect CADMPaletteDialog::GetDialogBounds() const
{
    ADMRect bounds{};
    sADMDialog->GetBoundsRect(m_dialog, &bounds);
    // Where the version requirement is met, 30 is added whether or not the palette is anchored: a
    // bottom of 400 becomes 430. Otherwise only an anchored palette is extended, to 412.
    if (CHostVersion::MeetsVersionRequirement(10, -1))
        bounds.bottom = static_cast<int16_t>(bounds.bottom + kBoundsTallerWhenFloating);
    else if (IsAnchored())
        bounds.bottom = static_cast<int16_t>(bounds.bottom + kAnchoredExtraHeight);
    return bounds;
}

void CADMPaletteDialog::SetPaletteIcons(int iconID0, int iconID1)
{
    void const* suite = nullptr;
    // Setting icons needs a particular version of the dialog suite, acquired here separately from
    // the global one. A host without it keeps the palette as it is, with no error.
    if (sSPBasic == nullptr || sSPBasic->AcquireSuite(kADMDialogSuite, kADMDialogSuiteIconVersion, &suite) != 0 || suite == nullptr)
        return;
    auto const* const dialogs = static_cast<ADMDialogSuite10 const*>(suite);
    SPPlugin* const plugin = CurrentPluginRef();
    ADMIconRef const icon0 = sADMIcon->GetFromResource(plugin, "", iconID0, 0);
    ADMIconRef const icon1 = sADMIcon->GetFromResource(plugin, "", iconID1, 0);
    dialogs->SetIcon(m_dialog, 0, icon0);
    dialogs->SetIcon(m_dialog, 1, icon1);
    // Balances the acquisition above; the table must not be used after this.
    if (int32_t const error = sSPBasic->ReleaseSuite(kADMDialogSuite, kADMDialogSuiteIconVersion))
        throw CAdobeException(error, CEXCEPTION_LOCATION, CString());
}

int CADMPaletteDialog::GetPositionCode() const
{
    char const* group = nullptr;
    int32_t code = 0;
    if (ADMErr const error = sADMDialogGroup->GetDialogGroupInfo(m_dialog, &group, &code))
        throw CAdobeException(error, CEXCEPTION_LOCATION, CString());
    return code;
}

bool CADMPaletteDialog::IsCollapsed() const
{
    // The collapsed state is read from the position code, so a failure to get the code throws here
    // too.
    return sADMDialogGroup->IsCollapsed(GetPositionCode()) != 0;
}

void CADMPaletteDialog::Expand()
{
    char const* group = nullptr;
    int32_t code = 0;
    sADMDialogGroup->GetDialogGroupInfo(m_dialog, &group, &code);
    std::string const groupName = group != nullptr ? group : "";
    // Clears just the collapsed bit and writes the rest of the code back, so the palette keeps its
    // group and its place in it.
    sADMDialogGroup->SetDialogGroupInfo(m_dialog, groupName.c_str(), code & ~kADMDialogGroupCollapsedBit);
}

// Index 0 is reserved for the collapsed palette and holds an empty placeholder. The first call
// therefore stores its rectangle at 1 and returns 1, the second returns 2.
int CADMPaletteDialog::AddCycleState(IADMRect const& rect)
{
    if (m_cycleStates.empty())
        m_cycleStates.emplace_back();
    m_cycleStates.push_back(rect);
    return static_cast<int>(m_cycleStates.size()) - 1;
}

void CADMPaletteDialog::LoadCycleState()
{
    if (!IsCycledDialog())
        return;
    // Without a stored state the palette starts in the last one added and is sized to it; a stored
    // state is only taken over here, not applied to the window.
    if (!CPreferences::GetInteger(Preferences::kCommonPrefPaletteCycleState, m_currentCycleState, GetPreferenceGroup()))
    {
        m_currentCycleState = static_cast<int>(m_cycleStates.size()) - 1;
        SetCycledSize();
    }
    // A stored state from another layout is not an index into these states.
    m_currentCycleState = std::clamp(m_currentCycleState, 0, static_cast<int>(m_cycleStates.size()) - 1);
}

void CADMPaletteDialog::SetCycledSize()
{
    // State 0 is the collapsed palette, which has no size to apply.
    if (m_currentCycleState == 0)
        return;
    if (IsCollapsed())
        Expand();
    // Tested again because expanding can send a notification that is processed at once, and
    // OnPaletteExpanded changes the current state.
    if (m_currentCycleState == 0 || m_currentCycleState >= static_cast<int>(m_cycleStates.size()))
        return;
    IADMRect const& state = m_cycleStates[static_cast<std::size_t>(m_currentCycleState)];
    // Makes Notify drop the bounds change caused by this call. Otherwise it would become a resized
    // event, and OnPaletteResized would call back into this method.
    m_resizeInProgress = true;
    sADMDialog->Size(m_dialog, state.right - state.left, state.bottom - state.top);
    m_resizeInProgress = false;
}

// Each local starts at its default and is then offered by reference to the preference read that
// may replace it. The palette is placed, sized and put in its group before it is shown.
void CADMPaletteDialog::LoadDialogSettings()
{
    CString const group = GetPreferenceGroup();
    int x = GetDefaultX();
    int y = GetDefaultY();
    CString paletteGroup = GetDefaultPaletteGroup();
    int code = GetDefaultPositionCode();
    bool visible = GetDefaultVisibility();
    int width = m_minWidth;
    int height = m_minHeight;

    if (GDHandle const screen = GetMainDevice(); screen != nullptr && *screen != nullptr)
    {
        // Centres the palette by its minimum size, replacing the default position when a main
        // screen is found. On a screen from 0 to 1920, a minimum width of 200 gives x = (1920 -
        // 200) / 2 = 860.
        Rect const& r = (*screen)->gdRect;
        x = r.left + ((r.right - r.left) - width) / 2;
        y = r.top + ((r.bottom - r.top) - height) / 2;
    }
    // A stored position off the top or left of the screen is not applied: the centred one stays.
    if (int storedX = x, storedY = y; CPreferences::GetPoint(Preferences::kCommonPrefPalettePosition, storedX, storedY, group) &&
                                      storedX >= 0 && storedY >= 0)
    {
        x = storedX;
        y = storedY;
    }
    // Still negative only if no screen replaced a negative default or the palette is larger than
    // the screen; it then stays where the dialog manager put it.
    if (x >= 0 && y >= 0)
        sADMDialog->Move(m_dialog, x, y);
    // Only this style has a stored size, matching the condition in SaveDialogSettings. Sizes below
    // the palette's own minimums are raised to them.
    if (m_style == kADMTabbedResizingFloatingDialogStyle)
    {
        CPreferences::GetPoint(Preferences::kCommonPrefPaletteSize, width, height, group);
        SetMinWidth(m_minWidth);
        SetMinHeight(m_minHeight);
        sADMDialog->Size(m_dialog, std::max(m_minWidth, width), std::max(m_minHeight, height));
    }
    CPreferences::GetBoolean(Preferences::kCommonPrefPaletteVisible, visible, group);
    CPreferences::GetString(Preferences::kCommonPrefPaletteDockGroup, paletteGroup, group);
    // An empty stored group name falls back to the default group; if that is empty too, the group
    // and position code are not set at all.
    if (paletteGroup.isEmpty())
        paletteGroup = GetDefaultPaletteGroup();
    CPreferences::GetInteger(Preferences::kCommonPrefPalettePositionCode, code, group);
    if (!paletteGroup.isEmpty())
    {
        std::string const groupName = Ascii(paletteGroup);
        // The code includes the collapsed bit, so a palette saved while collapsed comes back
        // collapsed.
        if (ADMErr const error = sADMDialogGroup->SetDialogGroupInfo(m_dialog, groupName.c_str(), code))
            throw CAdobeException(error, CEXCEPTION_LOCATION, CString());
    }
    if (visible)
        Show(true);
    else
        sADMDialog->Show(m_dialog, false);
}

void CADMPaletteDialog::SaveDialogSettings()
{
    char const* paletteGroup = nullptr;
    int32_t code = kADMDialogGroupUnsetCode;
    // Asked before anything is written, so a failure here throws with the stored preferences
    // untouched.
    if (ADMErr const error = sADMDialogGroup->GetDialogGroupInfo(m_dialog, &paletteGroup, &code))
        throw CAdobeException(error, CEXCEPTION_LOCATION, CString());
    CString const groupName(paletteGroup != nullptr ? paletteGroup : "");
    ADMRect bounds{};
    ADMRect local{};
    sADMDialog->GetBoundsRect(m_dialog, &bounds);
    sADMDialog->GetLocalRect(m_dialog, &local);
    CString const group = GetPreferenceGroup();
    // The position comes from the bounds rectangle, the size further down from the local one,
    // which leaves out the frame.
    CPreferences::SetPoint(Preferences::kCommonPrefPalettePosition, bounds.left, bounds.top, group);
    CPreferences::SetString(Preferences::kCommonPrefPaletteDockGroup, groupName, group);
    CPreferences::SetInteger(Preferences::kCommonPrefPalettePositionCode, code, group);
    CPreferences::SetBoolean(Preferences::kCommonPrefPaletteVisible, IsVisible(), group);
    if (IsCycledDialog())
        CPreferences::SetInteger(Preferences::kCommonPrefPaletteCycleState, m_currentCycleState, group);
    if (m_style == kADMTabbedResizingFloatingDialogStyle)
        CPreferences::SetPoint(Preferences::kCommonPrefPaletteSize, local.right - local.left, local.bottom - local.top, group);
}

// Maps the notification to at most one event and delivers it before the default handling, so
// handlers run ahead of the dialog manager's own reaction.
void CADMPaletteDialog::Notify(IADMNotifier notifier)
{
    CErrorFunnel::Run(
        [this, &notifier]
        {
            auto is = [&notifier](char const* type) { return sADMNotifier->IsNotifierType(notifier, type) != 0; };
            using namespace Events::Palette;
            // Stays null for notifications without a matching event and for bounds changes made by
            // SetCycledSize; these get only the default handling.
            Events::CEvent* event = nullptr;
            if (is(kADMShowWindowNotifier))
                event = new CPaletteShownEvent(*this);
            else if (is(kADMHideWindowNotifier))
                event = new CPaletteHiddenEvent(*this);
            else if (is(kADMBoundsChangedNotifier))
                event = m_resizeInProgress ? nullptr : new CPaletteResizedEvent(*this);
            else if (is(kADMCycleNotifier))
                event = new CPaletteCycledEvent(*this);
            else if (is(kADMCollapseNotifier))
                event = new CPaletteCollapsedEvent(*this);
            else if (is(kADMExpandNotifier))
                event = new CPaletteExpandedEvent(*this);
            else if (is(kADMActivateWindowNotifier))
                event = new CPaletteGotFocusEvent(*this);
            else if (is(kADMDeactivateWindowNotifier))
                event = new CPaletteLostFocusEvent(*this);
            else if (is(kADMWindowDragMovedNotifier))
                event = new CPaletteMovedEvent(*this);
            if (event != nullptr)
            {
                Events::CEventDispatcher::PostEvent(event);
                Events::CEventDispatcher::ProcessEvents();
            }
        });
    BaseADMDialog::Notify(notifier);
}

void CADMPaletteDialog::InitMenu()
{
    if (m_menuID < 1)
    {
        qDebug("CADMPaletteDialog::InitMenu() MenuID < 1");
        return;
    }
    ADMItemRef const menu = sADMDialog->GetItem(m_dialog, kADMMenuItemID);
    ADMListRef const list = sADMItem->GetList(menu);
    sADMList->SetMenuID(list, sADMDialog->GetPluginRef(m_dialog), m_menuID, kPaletteMenuName);
    // Installed on the menu item directly, without an item wrapper, so MenuNotifyProc has to find
    // the palette through the dialog.
    sADMItem->SetNotifyProc(menu, MenuNotifyProc);
}

ADMErr CADMPaletteDialog::MenuNotifyProc(ADMItemRef item, ADMNotifierRef notifier)
{
    ADMDialogRef const dialog = sADMItem->GetDialog(item);
    // The dialog's user data is known only as a BaseADMDialog; the dynamic cast gives null for
    // another kind of dialog as well as for a missing object.
    auto* const object = dynamic_cast<CADMPaletteDialog*>(FromDialog(dialog));
    if (object == nullptr)
        return kADMNoErr;
    object->m_dialog = dialog;
    object->MenuNotify(notifier);
    return kADMNoErr;
}

void CADMPaletteDialog::MenuNotify(IADMNotifier notifier)
{
    // A palette locked with SetLocked has a disabled dialog, and its menu choices are dropped
    // here.
    if (sADMDialog->IsEnabled(m_dialog) == 0)
        return;
    CErrorFunnel::Run(
        [this, &notifier]
        {
            if (sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier) == 0)
                return;
            ADMListRef const list = sADMItem->GetList(sADMDialog->GetItem(m_dialog, kADMMenuItemID));
            ADMEntryRef const entry = sADMList->GetActiveEntry(list);
            // No active entry, or a disabled one, means there is no choice to report.
            if (entry == nullptr || sADMEntry->IsEnabled(entry) == 0)
                return;
            Events::CEventDispatcher::PostEvent(new Events::Palette::CPaletteMenuClickedEvent(*this, sADMEntry->GetIndex(entry)));
            Events::CEventDispatcher::ProcessEvents();
        });
}

CString CADMPaletteDialog::GetTitle() const
{
    unsigned short buffer[256];
    // Asking for 255 of the 256 units leaves one for the terminating zero.
    GetText(buffer, 255);
    return CString(buffer);
}

// Steps down one state and wraps round: with states 0 to 2 the order is 2, 1, 0, 2. Only the
// bookkeeping changes here; the window is resized by the expanded and resized handlers.
void CADMPaletteDialog::OnPaletteCycled(CPaletteDialog& palette)
{
    if (palette != *this || !IsCycledDialog())
        return;
    // Tells OnPaletteCollapsed that the state has already been moved, so it does not record the
    // collapse a second time.
    m_cycleStepPending = true;
    --m_currentCycleState;
    if (m_currentCycleState == 0)
        m_rememberedCycleState = 1;
    else if (m_currentCycleState < 0)
    {
        m_currentCycleState = static_cast<int>(m_cycleStates.size()) - 1;
        m_rememberedCycleState = -1;
    }
}

void CADMPaletteDialog::OnPaletteCollapsed(CPaletteDialog& palette)
{
    if (palette != *this || !IsCycledDialog())
        return;
    // A collapse that is not part of a cycle step saves the current state: collapsing in state 2
    // remembers 2 and sets 0, and expanding later restores 2.
    if (!m_cycleStepPending)
    {
        m_rememberedCycleState = m_currentCycleState;
        m_currentCycleState = 0;
    }
    else
        m_cycleStepPending = false;
}

void CADMPaletteDialog::OnPaletteExpanded(CPaletteDialog& palette)
{
    if (palette != *this || !IsCycledDialog())
        return;
    // -1 means nothing is remembered, and the palette then opens in its last state.
    m_currentCycleState = m_rememberedCycleState >= 0 ? m_rememberedCycleState : static_cast<int>(m_cycleStates.size()) - 1;
    SetCycledSize();
    // Reset after use, so a remembered state serves one expansion only.
    m_rememberedCycleState = -1;
    m_cycleStepPending = false;
}

void CADMPaletteDialog::OnPaletteResized(CPaletteDialog& palette)
{
    if (palette != *this || !IsCycledDialog())
        return;
    // Puts the palette back to the size of its current state, so a cycled palette does not keep a
    // size the user dragged it to. In state 0 the size is left alone.
    SetCycledSize();
    OnCycleStateChanged(m_currentCycleState);
}

} // namespace Common::GUI::ADM
