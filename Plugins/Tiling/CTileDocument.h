#pragma once

#include "Common/Code/General/CString.h"
#include "Platform/Photoshop/PIChannelPorts.h"

#include <cstdint>
#include <vector>

namespace ORV::Tile
{

// One planned tile: its TIFF file, its rectangle in the source (inclusive, margins included), its
// name (the duplicate's title and the file's base name) and, once duplicated, its document. The
// reference file the run writes beside the TIFF, when its format has a file of its own, counts with
// the TIFF as the tile's file.
class CTileDocument
{
public:
    CTileDocument(Common::CString const& path, VRect const& rect, Common::CString const& name,
                  int documentID);

    // The side files a tile's TIFF may have beside it, in the order they are deleted.
    static char const* const kSideFileExtensions[4];

    // The TIFF or the tile's reference file is there already.
    bool IsExists() const;
    // One of them is there and may not be written.
    bool IsReadOnly() const;
    // Notes the old files of the tile besides its TIFF: the side files of an old TIFF, and an old
    // reference file of the name the run writes. Side files of a TIFF that is not there belong to
    // something else and are not noted.
    void NoteOldFiles();
    // Once the new TIFF has taken the old one's place: deletes the noted old files, which belong to
    // the TIFF that is gone. A failed deletion is not reported.
    void RemoveOldFiles() const;
    // The tile's file with another extension (".tfw"), beside the TIFF.
    Common::CString SideFile(char const* extension) const;

    Common::CString m_tilePath;
    VRect m_tileRect;
    Common::CString m_tileName;
    int32_t m_tileDocumentID;
    // Empty when the format writes no file of its own (none, or GeoTIFF inside the tile).
    Common::CString m_referenceFilePath;

private:
    std::vector<Common::CString> m_oldFiles;
};

} // namespace ORV::Tile
