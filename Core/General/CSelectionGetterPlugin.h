#pragma once

#include "Common/Code/General/CSingleton.h"

#include <QRect>

namespace ORV
{

// The selection plug-in object through which the product reads the current document's marquee.
// Until the editor can call it as a plug-in, it reads the marquee through the editor's properties.
class CSelectionGetterPlugin : public Common::CSingleton<CSelectionGetterPlugin>
{
public:
    CSelectionGetterPlugin();
    ~CSelectionGetterPlugin();

    // The bounds of the marquee of the editor's current document, in whole pixels; false when
    // nothing is selected.
    bool GetSelection(QRect& rect);
};

} // namespace ORV
