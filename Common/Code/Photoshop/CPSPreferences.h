#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/EPSPreferenceKey.h"

#include <cstdint>

namespace Common::Photoshop
{

// The product's persistent settings, kept by the editor in its descriptor registry: one group is
// one registry entry (a descriptor registered as persistent), one preference one key of it. The
// getters answer false, and leave their out-values alone, when the group, the key or a value of
// the expected type is missing; a failing registry call throws CPSException with its code. A set or
// a purge that the editor answers with an error while its registry holds the change (an editor
// that keeps the settings for the session when it cannot store them, and says so itself) is done.
class CPSPreferences
{
public:
    static constexpr char const kDefaultPreferenceGroup[] = "ORVPrefs2.0";
    static constexpr char const kDontShowPreferenceGroup[] = "ORVDontShowPrefs2.0";
    // Longest string value, in bytes of its UTF-8 form (so in characters for ASCII text).
    static constexpr int kMaxPreferenceStringLength = 8192;
    // The class and keys of a stored point.
    static constexpr uint32_t kPointClass = 'HlPt';
    static constexpr uint32_t kPointX = 'HlPX';
    static constexpr uint32_t kPointY = 'HlPY';

    // "[Internal Error]: preference string is too long (change kMaxPreferenceStringLength?)."
    static CString const& kErrorPreferenceStringTooLong();
    // "[Internal Error]: preference string holds a zero character."
    static CString const& kErrorPreferenceStringHasZero();

    static bool GetInteger(EPSPreferenceKey key, int& value, CString const& group);
    static bool GetDouble(EPSPreferenceKey key, double& value, CString const& group);
    static bool GetBoolean(EPSPreferenceKey key, bool& value, CString const& group);
    static bool GetString(EPSPreferenceKey key, CString& value, CString const& group);
    static bool GetPoint(EPSPreferenceKey key, int& x, int& y, CString const& group);
    // The stored integer when it lies in [min, max]; otherwise defaultValue.
    static int GetEnum(EPSPreferenceKey key, int min, int max, int defaultValue, CString const& group);

    static void SetInteger(EPSPreferenceKey key, int value, CString const& group);
    static void SetDouble(EPSPreferenceKey key, double value, CString const& group);
    static void SetBoolean(EPSPreferenceKey key, bool value, CString const& group);
    // A value whose UTF-8 form is longer than kMaxPreferenceStringLength bytes, or that holds a
    // zero character, throws CException before the registry is touched.
    static void SetString(EPSPreferenceKey key, CString const& value, CString const& group);
    static void SetPoint(EPSPreferenceKey key, int x, int y, CString const& group);

    // Erases the whole group.
    static void Purge(CString const& group);

    // Property key of the editor's application object, read into value as
    // CPIActionDesc::GetDataByKey reads its type (an enumeration gives its value, a unit float its
    // number). Errors, a missing property among them, are not caught.
    static void GetApplicationPreference(uint32_t key, void* value);
    static void GetApplicationPreference(char const* stringID, void* value);
};

} // namespace Common::Photoshop
