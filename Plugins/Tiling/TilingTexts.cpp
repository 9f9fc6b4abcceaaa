#include "Plugins/Tiling/TilingTexts.h"

#include <QObject>

namespace ORV::Tile
{

// Each text is translated when it is first asked for and kept from then on.
#define ORV_TILE_TEXT(name, text)                                                                            \
    Common::CString const& name()                                                                            \
    {                                                                                                        \
        static Common::CString const translated(QObject::tr(text));                                          \
        return translated;                                                                                   \
    }

ORV_TILE_TEXT(kPixels, "Pixels")
ORV_TILE_TEXT(kGroundUnits, "Ground Units")
ORV_TILE_TEXT(kPercent, "Percent")
ORV_TILE_TEXT(kSequentialNumbering, "Sequential Numbering")
ORV_TILE_TEXT(kSeparateRowColumnNumbers, "Separate Row/Column Numbers")
ORV_TILE_TEXT(kDestinationPathEmpty, "Destination path is empty. Please select a valid destination path.")
ORV_TILE_TEXT(kDestinationPathNotExistsCreate,
              "Destination path does not exist. Would you like to create it?")
ORV_TILE_TEXT(kDestinationPathNotExistsCreateOnRoot,
              "Destination path does not exist. Would you like to create it at the top level?")
ORV_TILE_TEXT(kDirectoryWasNotCreated,
              "The directory was not created. Please select a valid destination path.")
ORV_TILE_TEXT(kDestinationDerictoryNotWriteble,
              "You can not save to this directory. Please select another path.")
ORV_TILE_TEXT(kTilesSizeNotCorrect, "Tile width and height cannot be less then two pixels.")

#undef ORV_TILE_TEXT

} // namespace ORV::Tile
