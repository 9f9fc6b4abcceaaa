#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Core/General/CPSFilterPlugin.h"

namespace ORV
{

// The hidden command filter ("Command", string ID "80BC5C51-A68C-4172-ACD4-B43266BDF95C"): its start
// reads the command of its playback descriptor ('HLkC' of type 'HLtC') and ends the run as cancelled.
class CCommandFilter : public Core::CPSFilterPlugin, public Common::CSingleton<CCommandFilter>
{
public:
    static constexpr char const* kStringID = "80BC5C51-A68C-4172-ACD4-B43266BDF95C";

    CCommandFilter();
    ~CCommandFilter() override;

    int32_t OnStart() override;
    int32_t CallCommand() { return OnStart(); }

    // Play the filter's own event with the command 'AAAA' or 'BBBB'; an editor refusal throws.
    void CImageToDocument();
    void SetTransparency();

    // The last command read by OnStart.
    uint32_t LastCommandType() const { return m_type; }
    uint32_t LastCommandValue() const { return m_value; }

private:
    void Play(uint32_t command);

    uint32_t m_type = 'null';
    uint32_t m_value = 'null';
};

} // namespace ORV
