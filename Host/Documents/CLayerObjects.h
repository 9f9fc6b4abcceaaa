#pragma once

#include "Host/Engine/CDescriptor.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Engine/CReference.h"
#include "Host/Engine/CStringIdTable.h"
#include "Platform/Photoshop/PIResults.h"

namespace Host
{

class CHostEngine;

// How the editor answers for layers: 'Lyr ' by index (0 the background, then 1.. from the bottom),
// by ID, by name and as the target, inside a 'Dcmn' part or in the active document; and the
// background as property 'Bckg' of class 'BckL'. A layer's descriptor holds 'Nm  ', 'LyrI', 'ItmI'
// (the background counts as item 1), 'Vsbl', 'Bckg', 'Opct', 'Md  ', "layerSection", "layerLocking",
// "bounds" (right and bottom exclusive), and by kind 'Txt ', 'Adjs', "videoLayer", "layer3D", and
// 'Lefx' with 'lfxv' when it has effects.
class CLayerObjects
{
public:
    // Registers the 'Lyr ' and 'BckL' answerers.
    static void Register(CHostEngine& engine);

    // The layer index the part names in the content; CLayerStack::kNone when none. 'Bckg' of 'BckL'
    // (or of 'Lyr ') names the background, when there is one.
    static int32_t Resolve(CDocumentContent const& content, CReference::Part const& part);
    // The document a reference's container part names (the active document without one).
    static CHostDocument* DocumentOf(CHostEngine& engine, CReference const& object);

    static void Describe(CDocumentContent const& content, int32_t index, CStringIdTable& ids,
                         CDescriptor& properties);
    // The document keys that come from its layers ('NmbL').
    static void DescribeDocument(CDocumentContent const& content, CDescriptor& properties);

    static PIResult Answer(CHostEngine& engine, CReference const& object, CDescriptor& properties);
};

} // namespace Host
