#pragma once

#include "Host/Documents/CDocumentContent.h"

#include <string>

namespace Host
{

// Image files read into a document's content and written from it, through GDAL. Only the formats
// below are opened (GDAL is never left to guess among all its drivers), and names GDAL would read
// through one of its virtual file systems are refused.
class CImageFiles
{
public:
    // The formats this editor opens and saves, with the text 'Fmt ' gives and the class of 'As  '.
    struct Format
    {
        char const* driver;     // GDAL driver
        char const* name;       // "TIFF", "PNG", "JPEG", ...
        PIFourCC formatClass;   // 'TIFF', 'PNGF', 'JPEG', ...
        char const* extension;  // without the dot
    };

    struct SaveOptions
    {
        bool lzw = false;          // TIFF: LZW compression
        bool littleEndian = true;  // TIFF: PC byte order
    };

    // The format of a class, of a file extension, or of a GDAL driver name; null when none.
    static Format const* FormatOfClass(PIFourCC formatClass);
    static Format const* FormatOfExtension(std::string const& path);
    static Format const* FormatOfDriver(std::string const& driver);

    // Reads the image: 1 band grey, 2 grey + transparency, 3 RGB, 4 RGB + transparency (or CMYK
    // when the file says so); 8-bit, 16-bit and 32-bit float samples, 1-bit as bitmap. The
    // resolution comes from the file's tags (72 when it has none). false with a message on failure.
    // Only regular files are opened (a FIFO or device is refused at once); a file that declares
    // more pixels than its data can hold is refused before they are allocated, and a warning while
    // the pixels are decoded (data cut short or damaged) makes the read fail.
    static bool Read(std::string const& path, CDocumentContent& content, std::string& format, std::string& error);
    // Writes the content in the format. The file is written beside the target under a temporary
    // name, read back whole, synced to disk and only then renamed over it, so a failed save (a
    // full disk, a file-size limit) leaves an existing file as it was and no temporary file. A
    // target that is not a regular file (or a link to one), or is read-only, is refused first.
    static bool Write(std::string const& path, CDocumentContent const& content, Format const& format, SaveOptions const& options, std::string& error);
};

} // namespace Host
