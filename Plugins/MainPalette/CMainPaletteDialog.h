#pragma once

#include "Common/Code/General/CSingleton.h"

namespace ORV::MainPalette
{

// The product's main palette. Its buttons, links and menu entries never run a command: they store
// the pick (a palette item id) and mark it pending; the Listener's idle call runs it.
class CMainPaletteDialog : public Common::CSingleton<CMainPaletteDialog>
{
public:
    CMainPaletteDialog();
    ~CMainPaletteDialog() override;

    // The pending pick: the flag says a pick waits; the id stays the last one stored.
    void EnableUserActionProcessing(bool enable) { m_isUserActionPending = enable; }
    bool IsUserActionProcessingEnabled() const { return m_isUserActionPending; }
    unsigned long GetLastSelectedItemID() const { return m_lastSelectedItemID; }
    void SetLastSelectedItemID(unsigned long id) { m_lastSelectedItemID = id; }

private:
    bool m_isUserActionPending = false;
    unsigned long m_lastSelectedItemID = 0;
};

} // namespace ORV::MainPalette
