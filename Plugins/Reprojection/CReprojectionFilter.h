#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Core/General/CPSFilterPlugin.h"

namespace ORV::Reprojection
{

// The hidden reprojection filter ('HLrf', "Reprojection"); its pixel work comes with the Transform
// command.
class CReprojectionFilter : public Core::CPSFilterPlugin, public Common::CSingleton<CReprojectionFilter>
{
public:
    CReprojectionFilter();
    ~CReprojectionFilter() override;
};

} // namespace ORV::Reprojection
