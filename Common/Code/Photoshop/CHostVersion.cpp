/*
 * Reads the host's version and interface language once per instance and answers version checks
 * from the stored values. The constructor asks the application for its version property, opens the
 * object nested in the answer and takes the major and minor numbers from it. The static getters
 * reach these fields through Get().
 */
#include "Common/Code/Photoshop/CHostVersion.h"

#include "Common/Code/Photoshop/CExceptionDescriptorHasNoKey.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Platform/ADM/ADMHost.h"
#include "Platform/Photoshop/PICodes.h"

#include <cstring>

namespace Common
{
namespace
{
constexpr uint32_t kKeyHostVersion = 'HstV';
constexpr uint32_t kKeyMajor = 'VrsM';
constexpr uint32_t kKeyMinor = 'VrsN';
// The locale buffer the dialog manager's host suite fills.
constexpr int kLocaleBufferSize = 35;

// Checks for the key first, so a missing number throws instead of passing as version 0.
int32_t ReadInteger(Photoshop::CPIActionDesc const& descriptor, uint32_t key)
{
    if (!descriptor.HasKey(key))
        throw Photoshop::CExceptionDescriptorHasNoKey(CEXCEPTION_LOCATION);
    int32_t value = 0;
    descriptor.GetInteger(key, &value);
    return value;
}
} // namespace

CHostVersion::CHostVersion()
{
    Photoshop::CPIActionRef const reference(true);
    // The property goes in before the application that holds it: a reference is built from the
    // innermost element outwards.
    reference.PutProperty(kPIClassProperty, kKeyHostVersion);
    reference.PutEnumerated(kPIClassApplication, kPIEnumOrdinal, kPIEnumTarget);
    _ADsc* answer = nullptr;
    Photoshop::CPSActionControl::Get(&answer, reference.Get());
    Photoshop::CPIActionDesc const application(answer, true);
    if (!application.HasKey(kKeyHostVersion))
        throw Photoshop::CExceptionDescriptorHasNoKey(CEXCEPTION_LOCATION);
    uint32_t cls = 0;
    _ADsc* raw = nullptr;
    application.GetObject(kKeyHostVersion, &cls, &raw);
    Photoshop::CPIActionDesc const version(raw, true);
    m_majorVersion = ReadInteger(version, kKeyMajor);
    m_minorVersion = ReadInteger(version, kKeyMinor);
    m_osType = eOSMacOSX;
    m_applicationLanguage = DetermineApplicationLanguage();
}

// The result is a position in LANGUAGE_CODES, so reordering that table changes its meaning. 0 is
// also the answer when the suite is absent or no code matches.
int32_t CHostVersion::DetermineApplicationLanguage()
{
    char locale[kLocaleBufferSize] = {};
    if (sADMHost != nullptr && sADMHost->GetADMLocale != nullptr)
        sADMHost->GetADMLocale(locale, kLocaleBufferSize);
    // Forces a terminator, so strcmp stays inside the buffer even if the suite fills it
    // completely.
    locale[kLocaleBufferSize - 1] = '\0';
    for (int index = 0; index < kLanguageCodeCount; ++index)
        if (std::strcmp(locale, LANGUAGE_CODES[index]) == 0)
            return index;
    return 0;
}

int32_t CHostVersion::GetMajorVersion()
{
    return Get()->m_majorVersion;
}

int32_t CHostVersion::GetMinorVersion()
{
    return Get()->m_minorVersion;
}

CHostVersion::EOSType CHostVersion::GetOSType()
{
    return Get()->m_osType;
}

int32_t CHostVersion::GetApplicationLanguage()
{
    return Get()->m_applicationLanguage;
}

// The minor number counts only when the majors are equal, and a negative one accepts any. Host
// 13.1 meets 12.5, 13.0 and 13.-1, but not 13.2.
bool CHostVersion::MeetsVersionRequirement(int major, int minor)
{
    int32_t const hostMajor = GetMajorVersion();
    if (hostMajor < major)
        return false;
    if (minor < 0 || hostMajor > major)
        return true;
    return GetMinorVersion() >= minor;
}

// Compares with the same constant the constructor stores, so it needs no instance and no host
// query.
bool CHostVersion::MeetsOSRequirement(EOSType type)
{
    return type == eOSMacOSX;
}

} // namespace Common
