#pragma once

// The tiling's translated texts, each built once on first use.

#include "Common/Code/General/CString.h"

namespace ORV::Tile
{

// Names of the units and of the naming options.
Common::CString const& kPixels();
Common::CString const& kGroundUnits();
Common::CString const& kPercent();
Common::CString const& kSequentialNumbering();
Common::CString const& kSeparateRowColumnNumbers();

// The Tile dialog's messages.
Common::CString const& kDestinationPathEmpty();
Common::CString const& kDestinationPathNotExistsCreate();
Common::CString const& kDestinationPathNotExistsCreateOnRoot();
// %1: the path.
Common::CString const& kDestinationPathNotFolder();
Common::CString const& kDirectoryWasNotCreated();
Common::CString const& kDestinationDerictoryNotWriteble();
Common::CString const& kTilesSizeNotCorrect();

} // namespace ORV::Tile
