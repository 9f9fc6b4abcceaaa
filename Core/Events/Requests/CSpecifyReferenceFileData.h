#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Geo/EGeoreferenceFormat.h"
#include "Core/General/CPluginData.h"

#include <cstdint>
#include <map>

struct _ADsc;

namespace ORV
{

namespace Core
{
class CScriptData;
}

// The Specify Reference File command's parameters: the reference file and the format it is read in.
// Recorded under 'RFPh' (the path) and 'RFFm' (the format, enumerated of type 'RFTp'). Copies are
// independent.
class CSpecifyReferenceFileData : public Core::CPluginData
{
public:
    static constexpr uint32_t kKeyPath = 'RFPh';
    static constexpr uint32_t kKeyFormat = 'RFFm';
    static constexpr uint32_t kFormatType = 'RFTp';
    static constexpr uint32_t kCodeNone = 'non ';

    // An empty record, not checked.
    CSpecifyReferenceFileData() = default;
    // The constructors from a path, script data and a recorded descriptor check the record. A record
    // from script data or a descriptor must also name a regular file of its format.
    CSpecifyReferenceFileData(Common::CString const& path, Common::Geo::EGeoreferenceFormat format);
    explicit CSpecifyReferenceFileData(Core::CScriptData const& data);
    explicit CSpecifyReferenceFileData(_ADsc* const& descriptor);
    CSpecifyReferenceFileData(CSpecifyReferenceFileData const&) = default;
    CSpecifyReferenceFileData& operator=(CSpecifyReferenceFileData const&) = default;

    // The path and format become those under 'RFPh' and 'RFFm' when they hold a text and a code.
    void Init(Core::CScriptData const& data);
    // A new descriptor holding 'RFPh' and 'RFFm', the caller's.
    _ADsc* CreateActionDescriptor() const;
    // Throws CException "No reference file path was specified.", "Specified reference file does not
    // exist.", "No reference file format was specified.", "Wrong reference file format was
    // specified." or, for a record from outside, "The reference file does not match the specified
    // format.".
    void VerifyData() const override;

    static void InitFormatsMap();
    // The code of a format ('non ' for one not in the map) and the format of a code (0 for none).
    static uint32_t FindFormat(Common::Geo::EGeoreferenceFormat format);
    static Common::Geo::EGeoreferenceFormat FindFormat(uint32_t code);

    Common::CString referenceFilePath;
    Common::Geo::EGeoreferenceFormat format = Common::Geo::eGeoreferenceFormatNone;

private:
    // Whether the record came from script data or a descriptor: a replayed path is adopted as the
    // document's reference file, which later synchronisations overwrite.
    bool m_fromOutside = false;

    static std::map<uint32_t, Common::Geo::EGeoreferenceFormat> m_formatsInfo;
};

} // namespace ORV
