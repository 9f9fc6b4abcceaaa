#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/ECommonPreferenceKey.h"

namespace Common::Preferences
{

// The shared library's preferences: each operation is the CPSPreferences one of the same name
// with the key moved up by kCommonKeyOffset.
class CPreferences
{
public:
    static constexpr int kCommonKeyOffset = 0x2000;
    static constexpr char const* kDefaultPreferenceGroup = Photoshop::CPSPreferences::kDefaultPreferenceGroup;

    // The host-layer key a common key is stored under.
    static Photoshop::EPSPreferenceKey StoredKey(ECommonPreferenceKey key);

    static bool GetPoint(ECommonPreferenceKey key, int& x, int& y, CString const& group);
    static bool GetString(ECommonPreferenceKey key, CString& value, CString const& group);
    static bool GetInteger(ECommonPreferenceKey key, int& value, CString const& group);
    static bool GetDouble(ECommonPreferenceKey key, double& value, CString const& group);
    static bool GetBoolean(ECommonPreferenceKey key, bool& value, CString const& group);
    static int GetEnum(ECommonPreferenceKey key, int min, int max, int defaultValue, CString const& group);

    static void SetPoint(ECommonPreferenceKey key, int x, int y, CString const& group);
    static void SetString(ECommonPreferenceKey key, CString const& value, CString const& group);
    static void SetInteger(ECommonPreferenceKey key, int value, CString const& group);
    static void SetDouble(ECommonPreferenceKey key, double value, CString const& group);
    static void SetBoolean(ECommonPreferenceKey key, bool value, CString const& group);
};

} // namespace Common::Preferences
