#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/General/CVertex.h"

#include <cstdint>

namespace ORV::Mosaic
{

// The mosaicking step; it keeps the north-west offset of the last mosaic, (0, 0) until one runs.
// The mosaic itself comes with the geo tools.
class CMosaicingFilter : public Common::CSingleton<CMosaicingFilter>
{
public:
    CMosaicingFilter();
    ~CMosaicingFilter() override;

    Common::CVertex<double> const& GetNWOffset() const { return m_nwOffset; }
    int32_t GetStatus() const { return m_status; }

private:
    Common::CVertex<double> m_nwOffset;
    int32_t m_status = 0;
};

} // namespace ORV::Mosaic
