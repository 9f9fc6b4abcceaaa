#pragma once

#include "Host/Engine/CDescriptor.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/PIResults.h"

#include <string>

namespace Host
{

// What the selection and channel events do to a document's content. Each answers 0 and the name of
// the History state it makes (empty: the event makes none), or an editor code and leaves the
// content as it was.
class CSelectionEvents
{
public:
    // Whether the descriptor's 'null' is the property 'fsel' of class 'Chnl' (the selection).
    static bool NamesSelection(CDescriptor const& descriptor);
    // 'setd' of the selection: 'T   ' = 'Ordn' 'Al  ' or 'None', a 'Rctn' object (pixels or
    // distances; 'Fthr' is accepted and not applied), a channel by index, or the target channel.
    static PIResult SetSelection(CDocumentContent& content, CDescriptor const& descriptor, std::string& state);
    // 'Invs'.
    static PIResult Inverse(CDocumentContent& content, std::string& state);
    // 'Dplc' of the selection: a new alpha channel holding it.
    static PIResult SaveSelection(CDocumentContent& content, std::string& state);
    // 'Mk  ' with 'Nw  ' object 'Chnl': a new black alpha channel, made the selected channel.
    static PIResult NewChannel(CDocumentContent& content, CDescriptor const& descriptor, std::string& state);
    // 'Dlt ' of 'Chnl' by index (alpha channels only).
    static PIResult DeleteChannel(CDocumentContent& content, CReference const& channel, std::string& state);
    // 'slct' of 'Chnl' by index, or by 'Chnl' enumeration of the composite of the document's mode.
    static PIResult SelectChannel(CDocumentContent& content, CReference const& channel);
    // 'Dlt ' without a descriptor: the selected pixels take the background colour.
    static PIResult ClearPixels(CDocumentContent& content, std::string& state);

    // The composite channel enumeration of a mode ('RGB ', 'Gry ', 'CMYK', 'Lab '); 0 for others.
    static PIFourCC CompositeOf(PIFourCC mode);
    // Component and alpha channels ('NmbO').
    static int32_t ChannelCount(CDocumentContent const& content);
};

} // namespace Host
