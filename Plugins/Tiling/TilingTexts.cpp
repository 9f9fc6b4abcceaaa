/*
 * Keeps the wording of the tiling's interface in one place, one function per text. Every function
 * holds a function-local static and returns a reference to it, so callers share one object that
 * lives until the program ends and must copy it before changing it. The functions share no state
 * and can be called in any order, but a translator has to be installed before a text is first
 * requested to affect it.
 */
#include "Plugins/Tiling/TilingTexts.h"

#include <QObject>

namespace ORV::Tile
{

// Each text is translated when it is first asked for and kept from then on.

Common::CString const& kPixels()
{
    // Initialization of a local static runs once even when threads arrive together.
    static Common::CString const text(QObject::tr("Pixels"));
    return text;
}

Common::CString const& kGroundUnits()
{
    static Common::CString const text(QObject::tr("Ground Units"));
    return text;
}

Common::CString const& kPercent()
{
    static Common::CString const text(QObject::tr("Percent"));
    return text;
}

Common::CString const& kSequentialNumbering()
{
    static Common::CString const text(QObject::tr("Sequential Numbering"));
    return text;
}

Common::CString const& kSeparateRowColumnNumbers()
{
    static Common::CString const text(QObject::tr("Separate Row/Column Numbers"));
    return text;
}

Common::CString const& kDestinationPathEmpty()
{
    static Common::CString const text(
        QObject::tr("Destination path is empty. Please select a valid destination path."));
    return text;
}

Common::CString const& kDestinationPathNotExistsCreate()
{
    static Common::CString const text(
        QObject::tr("Destination path does not exist. Would you like to create it?"));
    return text;
}

Common::CString const& kDestinationPathNotExistsCreateOnRoot()
{
    static Common::CString const text(
        QObject::tr("Destination path does not exist. Would you like to create it at the top level?"));
    return text;
}

Common::CString const& kDestinationPathNotFolder()
{
    // The %1 is still in the returned text, so the caller fills in the path on a copy.
    static Common::CString const text(
        QObject::tr("The destination path %1 exists and is not a folder. Please select a folder."));
    return text;
}

Common::CString const& kDirectoryWasNotCreated()
{
    static Common::CString const text(
        QObject::tr("The directory was not created. Please select a valid destination path."));
    return text;
}

Common::CString const& kDestinationDerictoryNotWriteble()
{
    static Common::CString const text(
        QObject::tr("You can not save to this directory. Please select another path."));
    return text;
}

Common::CString const& kTilesSizeNotCorrect()
{
    // The limit of two pixels is only worded here, so a changed limit needs this text changed too.
    static Common::CString const text(QObject::tr("Tile width and height cannot be less then two pixels."));
    return text;
}

} // namespace ORV::Tile
