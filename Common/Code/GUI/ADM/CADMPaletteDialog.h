#pragma once

#include "Common/Code/GUI/ADM/CPaletteDialog.h"
#include "Common/Code/GUI/ADM/CPluginDialog.h"
#include "Common/Code/GUI/ADM/IADMRect.h"
#include "Common/Code/General/CString.h"

#include <vector>

namespace Common::GUI::ADM
{

inline constexpr char const* kPaletteMenuName = "PaletteMenu";

// The ADM realisation of a palette: creates its dialog, keeps its position, size, visibility,
// docking group and code and cycle state in the editor's preferences under the palette's own group,
// turns window notifications and fly-out menu picks into palette events, and steps through a list
// of sizes when the user cycles it.
class CADMPaletteDialog : public CPluginDialog, public CPaletteDialog
{
public:
    static constexpr int kMinPaletteWidth = 206;
    static constexpr int kMinPaletteHeight = 96;
    static constexpr char const* kDefaultPaletteGroup = "HalvorenPaletteGroup";

    CADMPaletteDialog(int dialogID, CString const& name, CString const& title, CString const& preferenceGroup,
                      CString const& defaultPaletteGroup, int menuID, ADMDialogStyle style, int minWidth, int minHeight,
                      int options, bool defaultVisibility, int defaultWidth, int defaultHeight, int defaultX, int defaultY);
    // Saves the settings; a failure is traced, never thrown.
    ~CADMPaletteDialog() override;

    ADMErr Init() override;
    void Notify(IADMNotifier notifier) override;

    virtual int GetDefaultPositionCode() const;
    virtual int GetMinHeight() const;
    virtual int GetMinWidth() const;
    bool IsVisible() const override;
    virtual void LoadDialogSettings();
    virtual void SaveDialogSettings();
    void SetLocked(bool locked) override;
    virtual void SetMinHeight(int height);
    virtual void SetMinWidth(int width);
    void Show(bool show) override;
    virtual void UpdateWidgetStates();
    virtual int GetDefaultHeight() const { return m_defaultHeight; }
    virtual CString GetDefaultPaletteGroup() const { return m_defaultPaletteGroup; }
    virtual bool GetDefaultVisibility() const { return m_defaultVisibility; }
    virtual int GetDefaultWidth() const { return m_defaultWidth; }
    virtual int GetDefaultX() const { return m_defaultX; }
    virtual int GetDefaultY() const { return m_defaultY; }
    virtual CString GetPreferenceGroup() const { return m_preferenceGroup; }
    virtual void MenuNotify(IADMNotifier notifier);
    virtual void OnCycleStateChanged(int state);
    void OnPaletteCollapsed(CPaletteDialog& palette) override;
    void OnPaletteCreated(CPaletteDialog& palette) override;
    void OnPaletteCycled(CPaletteDialog& palette) override;
    void OnPaletteExpanded(CPaletteDialog& palette) override;
    void OnPaletteResized(CPaletteDialog& palette) override;
    virtual void InitMenu();

    int GetMenuId() const { return m_menuID; }
    bool IsResizeInProgress() const { return m_resizeInProgress; }
    void SetResizeInProgress(bool inProgress) { m_resizeInProgress = inProgress; }
    bool IsCycledDialog() const { return !m_cycleStates.empty(); }
    CString GetTitle() const;
    ADMDialogStyle GetStyle() const { return m_style; }

    // The size the palette takes when it has none of its own.
    void SetDefaultSize(int width, int height)
    {
        m_defaultWidth = width;
        m_defaultHeight = height;
    }
    void CheckSize();
    void SetFixedSize(int width, int height);
    bool IsAnchored() const;
    IADMRect GetDialogBounds() const;
    void SetPaletteIcons(int iconID0, int iconID1);

    // Docking state.
    int GetPositionCode() const;
    bool IsCollapsed() const;
    void Expand();

    // Cycle states: entry 0 stands for the collapsed palette.
    int AddCycleState(IADMRect const& rect);
    void LoadCycleState();
    void SetCycledSize();
    int GetCurrentCycleState() const { return m_currentCycleState; }
    int GetRememberedCycleState() const { return m_rememberedCycleState; }
    bool IsCycleStepPending() const { return m_cycleStepPending; }

    static ADMErr MenuNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

private:
    bool IsMinimumClamped() const;
    void Post(Events::CEvent* event);

    int m_menuID;
    int m_minHeight;
    int m_minWidth;
    CString m_preferenceGroup;
    CString m_defaultPaletteGroup;
    bool m_defaultVisibility;
    int m_defaultWidth;
    int m_defaultHeight;
    int m_defaultX;
    int m_defaultY;
    bool m_resizeInProgress = false;
    bool m_cycleStepPending = false;
    int m_rememberedCycleState = -1;
    int m_currentCycleState = 0;
    std::vector<IADMRect> m_cycleStates;
    ADMDialogStyle m_style;
};

} // namespace Common::GUI::ADM
