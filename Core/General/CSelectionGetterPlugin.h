#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/Photoshop/CPSSelectionPlugin.h"

#include <QRect>

namespace ORV
{

// The selection plug-in through which the product reads the current document's marquee.
class CSelectionGetterPlugin : public Common::Photoshop::CPSSelectionPlugin, public Common::CSingleton<CSelectionGetterPlugin>
{
public:
    CSelectionGetterPlugin();
    ~CSelectionGetterPlugin() override;

    // The bounds of the marquee of the editor's current document, in whole pixels; false when
    // nothing is selected.
    bool GetSelection(QRect& rect);

    int32_t OnRun() override;
};

} // namespace ORV
