#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Core/General/CPSFilterPlugin.h"

namespace ORV::GCP
{

// The hidden ground-control-point filter ('HLgf', "GCP"); its dialog comes with the GCP tools.
class CGCPFilter : public Core::CPSFilterPlugin, public Common::CSingleton<CGCPFilter>
{
public:
    CGCPFilter();
    ~CGCPFilter() override;
};

} // namespace ORV::GCP
