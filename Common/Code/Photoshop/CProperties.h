#pragma once

namespace Common::Photoshop
{

// Properties the editor reports through its property suite.
class CProperties
{
public:
    // Whether the editor is playing an action ('8BIM' 'plip'); a failing call throws CPSException
    // with the editor's code.
    static bool IsPlayInProgress();
};

} // namespace Common::Photoshop
