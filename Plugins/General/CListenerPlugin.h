#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Core/General/CPSAutoPlugin.h"

namespace ORV
{

// The Listener ('HLal', "Listener"), the automation plug-in the editor starts with itself: its
// start-up sets the product up and its shut-down cleans it up. Its own event asks nothing of it.
class CListenerPlugin : public Core::CPSAutoPlugin, public Common::CSingleton<CListenerPlugin>
{
public:
    CListenerPlugin();
    ~CListenerPlugin() override;

    // -128: the Listener has no user action.
    int32_t HandleUserAction(PIActionParameters* parameters) override;

    static inline bool m_isNotifyEventProcessed = false;
};

} // namespace ORV
