#pragma once

#include "Common/Code/General/CSingleton.h"

namespace ORV::Core
{

// The reference-file formats the product reads and writes, in loading priority; the formats come with the document model.
class CFormatsDB : public Common::CSingleton<CFormatsDB>
{
public:
    CFormatsDB() = default;
    ~CFormatsDB() override = default;
};

} // namespace ORV::Core
