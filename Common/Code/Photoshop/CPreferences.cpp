/*
 * Stores the shared library's preferences in the same registry as the host layer's, by shifting
 * each key and forwarding the call to CPSPreferences. Nothing is cached or checked here, so
 * results, defaults and exceptions are those of CPSPreferences.
 */
#include "Common/Code/Photoshop/CPreferences.h"

namespace Common::Preferences
{

using Photoshop::CPSPreferences;

// Key 5 becomes 0x2005. Every getter and setter must go through this one mapping, or a value would
// be written under one key and looked up under another. Host-layer keys have to stay out of the
// shifted range for the two sets not to collide.
Photoshop::EPSPreferenceKey CPreferences::StoredKey(ECommonPreferenceKey key)
{
    return static_cast<Photoshop::EPSPreferenceKey>(static_cast<int>(key) + kCommonKeyOffset);
}

bool CPreferences::GetPoint(ECommonPreferenceKey key, int& x, int& y, CString const& group)
{
    return CPSPreferences::GetPoint(StoredKey(key), x, y, group);
}

bool CPreferences::GetString(ECommonPreferenceKey key, CString& value, CString const& group)
{
    return CPSPreferences::GetString(StoredKey(key), value, group);
}

bool CPreferences::GetInteger(ECommonPreferenceKey key, int& value, CString const& group)
{
    return CPSPreferences::GetInteger(StoredKey(key), value, group);
}

bool CPreferences::GetDouble(ECommonPreferenceKey key, double& value, CString const& group)
{
    return CPSPreferences::GetDouble(StoredKey(key), value, group);
}

bool CPreferences::GetBoolean(ECommonPreferenceKey key, bool& value, CString const& group)
{
    return CPSPreferences::GetBoolean(StoredKey(key), value, group);
}

// Only the key is shifted; the range and the default are preference values and pass through
// unchanged.
int CPreferences::GetEnum(ECommonPreferenceKey key, int min, int max, int defaultValue, CString const& group)
{
    return CPSPreferences::GetEnum(StoredKey(key), min, max, defaultValue, group);
}

void CPreferences::SetPoint(ECommonPreferenceKey key, int x, int y, CString const& group)
{
    CPSPreferences::SetPoint(StoredKey(key), x, y, group);
}

void CPreferences::SetString(ECommonPreferenceKey key, CString const& value, CString const& group)
{
    CPSPreferences::SetString(StoredKey(key), value, group);
}

void CPreferences::SetInteger(ECommonPreferenceKey key, int value, CString const& group)
{
    CPSPreferences::SetInteger(StoredKey(key), value, group);
}

void CPreferences::SetDouble(ECommonPreferenceKey key, double value, CString const& group)
{
    CPSPreferences::SetDouble(StoredKey(key), value, group);
}

void CPreferences::SetBoolean(ECommonPreferenceKey key, bool value, CString const& group)
{
    CPSPreferences::SetBoolean(StoredKey(key), value, group);
}

} // namespace Common::Preferences
