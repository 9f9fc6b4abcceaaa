#pragma once

#include "Common/Code/General/CSingleton.h"

namespace ORV::Core
{

// The transform models the product fits; the models come with the document model.
class CModelsDB : public Common::CSingleton<CModelsDB>
{
public:
    CModelsDB() = default;
    ~CModelsDB() override = default;
};

} // namespace ORV::Core
