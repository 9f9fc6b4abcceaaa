#pragma once

#include "Common/Code/Photoshop/CPSException.h"

namespace ORV::Tile
{

// An editor error that stopped a tiling run: the editor's code, and a text that says what the
// editor answered, at which tile, and how many tiles were written where.
class CTilingStoppedException : public Common::Photoshop::CPSException
{
public:
    CTilingStoppedException(int32_t code, Common::CString const& message, Common::CString const& file, long line);
    ~CTilingStoppedException() override;

    Common::CString GetString() const override;
};

} // namespace ORV::Tile
