#pragma once

#include "Host/Documents/CHistory.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CReference.h"
#include "Host/Pixels/CPixelPlanes.h"

#include <optional>
#include <string>

namespace Host
{

class CHostDocuments;

// The editor's application object 'capp': its version ('HstV'), the number of open documents
// ('NmbD'), its folder ('Path'), plug-in preferences ('PlgP'), History options ('HstP': 'SnpI', 'NnLn',
// 'HsSt') and
// interpolation method ('IntM').
class CHostApplication
{
public:
    // The editor stands in for release 10 (CS3); 8 (CS) and 9 (CS2) can be chosen for tests, and so
    // can any other number.
    static constexpr int32_t kDefaultMajorVersion = 10;
    static constexpr int32_t kDefaultMinorVersion = 0;
    static constexpr PIFourCC kInterpolationType = 'Intp';
    static constexpr PIFourCC kInterpolationBicubic = 'Bcbc';

    CHostApplication();

    void SetVersion(int32_t major, int32_t minor);
    int32_t MajorVersion() const { return m_major; }
    int32_t MinorVersion() const { return m_minor; }
    // Test hook: an editor that does not report 'HstV' at all.
    void SetReportsVersion(bool reports) { m_reportsVersion = reports; }
    void SetApplicationPath(std::string path) { m_path = std::move(path); }
    std::string const& ApplicationPath() const { return m_path; }
    // An empty folder: no additional plug-ins folder in use.
    void SetAdditionalPluginsFolder(std::string folder) { m_pluginsFolder = std::move(folder); }
    void SetHistoryOptions(bool snapshotInitial, bool nonLinear);
    // The History States preference ('HsSt' of 'HstP'): how many states each History keeps.
    static constexpr int32_t kMinHistoryStates = 1;
    static constexpr int32_t kMaxHistoryStates = 1000;
    void SetHistoryStates(std::size_t states) { m_historyStates = states; }
    std::size_t HistoryStates() const { return m_historyStates; }
    bool SnapshotInitial() const { return m_snapshotInitial; }
    bool NonLinear() const { return m_nonLinear; }
    // The interpolation method 'IntM' answers: 'Nrst', 'Blnr', 'Bcbc' or the type ID of a bicubic
    // variant; without one the application has no 'IntM'.
    void SetInterpolation(PIFourCC method) { m_interpolation = method; }
    void RemoveInterpolation() { m_interpolation.reset(); }

    // The editor's clipboard: pixels copied from a layer (colour planes of the mode, then their
    // transparency) or from an alpha channel (one plane, then its coverage), and where they were.
    struct Clipboard
    {
        CPixelPlanes pixels;
        PIFourCC mode = 0;
        int32_t colourPlanes = 0;
        int32_t left = 0;
        int32_t top = 0;
    };
    void SetClipboard(Clipboard clip) { m_clipboard = std::move(clip); }
    std::optional<Clipboard> const& ClipboardContent() const { return m_clipboard; }

    PIResult Answer(CReference const& object, CHostDocuments const& documents, CDescriptor& properties) const;

private:
    int32_t m_major = kDefaultMajorVersion;
    int32_t m_minor = kDefaultMinorVersion;
    bool m_reportsVersion = true;
    std::string m_path;
    std::string m_pluginsFolder;
    bool m_snapshotInitial = true;
    bool m_nonLinear = false;
    std::size_t m_historyStates = CHistory::kDefaultStatesLimit;
    std::optional<PIFourCC> m_interpolation = kInterpolationBicubic;
    std::optional<Clipboard> m_clipboard;
};

} // namespace Host
