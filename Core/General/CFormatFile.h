#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Geo/EGeoreferenceFormat.h"
#include "Common/Code/Utilities/SFileTimeData.h"

#include <map>

class QWidget;

namespace ORV::Core::Geo
{

// A file on disk in one of the registry's georeference formats (a reference file or a
// control-point text file): its path and format, and whether the file still holds what the
// object holds.
//
// It lives with the formats registry (Core/General) rather than with the georeference classes
// (Core/Geo) because making the right kind of object for a format asks the registry, and the
// registry already builds on Core/Geo.
class CFormatFile
{
public:
    // File names in messages are clipped to this many characters.
    static constexpr int kNameClippedLength = 64;

    CFormatFile(Common::Geo::EGeoreferenceFormat format, Common::CString const& path);
    CFormatFile(CFormatFile const&) = default;
    CFormatFile& operator=(CFormatFile const&) = default;
    virtual ~CFormatFile();

    void SetPath(Common::CString const& path) { m_path = path; }
    void SetFormat(Common::Geo::EGeoreferenceFormat format) { m_format = format; }
    Common::CString const& GetPath() const { return m_path; }
    Common::Geo::EGeoreferenceFormat GetFormat() const { return m_format; }
    bool IsSynchronized() const { return m_isSynchronized; }
    void SetSynchronized(bool synchronized) const { m_isSynchronized = synchronized; }

    Common::CString GetName() const;
    Common::CString GetFolder() const;

    // Access and modification times of the file at the path; false when the call fails.
    bool GetTimeInfo(SFileTimeData& times) const;
    bool SetTimeInfo(SFileTimeData const& times) const;

    // A georeference file for reference formats, else a delimited control-point file for
    // control-point formats; other formats throw CExceptionUnknownEnum. Owned by the caller.
    static CFormatFile* Create(Common::Geo::EGeoreferenceFormat format, Common::CString const& path);

    // The open dialog. startPath: a file (preselected) or folder to open at, else the last
    // folder, else the plug-in's folder. selectedFormat in: the format to preselect (0: the last
    // one); out: the chosen file's format, 0 when cancelled. Returns the path, empty when
    // cancelled. documentFormat is the format the document's own file can carry (GeoTIFF for a
    // TIFF, else 0); mask the capabilities the formats must have.
    static Common::CString GetInputFileSelection(Common::CString const& startPath,
                                                 Common::CString const& documentName, QWidget& parent,
                                                 Common::Geo::EGeoreferenceFormat documentFormat,
                                                 bool withAllSupported, bool withAllFiles,
                                                 Common::Geo::EGeoreferenceFormat& selectedFormat, int mask);
    // The save dialog: one path per format to write, empty when cancelled.
    static std::map<Common::Geo::EGeoreferenceFormat, Common::CString>
    GetOutputFileSelection(Common::CString const& documentName, QWidget& parent,
                           Common::Geo::EGeoreferenceFormat documentFormat, bool withAllSupported,
                           bool withAllFiles, int mask, Common::CString const& suggestedName,
                           Common::CString const& initialFolder);

private:
    Common::CString m_path;
    Common::Geo::EGeoreferenceFormat m_format;
    mutable bool m_isSynchronized = true;
};

} // namespace ORV::Core::Geo
