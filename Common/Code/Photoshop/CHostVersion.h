#pragma once

#include "Common/Code/General/CSingleton.h"

#include <cstdint>

namespace Common
{

// Locale codes of the user-interface languages; the index is the language number.
inline constexpr char const* LANGUAGE_CODES[] = {"en_US", "da_DK", "fr_FR", "de_DE", "es_ES", "fi_FI",
                                                 "it_IT", "nl_NL", "no_NO", "pt_BR", "sv_SE", "ja_JP"};
inline constexpr int kLanguageCodeCount = static_cast<int>(sizeof LANGUAGE_CODES / sizeof LANGUAGE_CODES[0]);

// The editor release the product runs in (8 for CS, 9 for CS2, 10 for CS3), the operating system and
// the interface language (the dialog manager's host locale; 0, "en_US", when it is not in
// LANGUAGE_CODES or cannot be had). Read once from the editor at the first use; a failed read
// creates nothing, so the next accessor tries again.
class CHostVersion : public CSingleton<CHostVersion>
{
public:
    enum EOSType : int32_t
    {
        eOSUnknown = 0,
        eOSWindows9x = 1,
        eOSWindowsNT = 2,
        eOSWindows2000 = 3,
        eOSWindowsXP = 4,
        eOSMacClassic = 5,
        eOSMacOSX = 6 // this platform
    };

    static int32_t GetMajorVersion();
    static int32_t GetMinorVersion();
    static EOSType GetOSType();
    static int32_t GetApplicationLanguage();

    // 1: this platform.
    static int GetPlatform() { return 1; }
    static bool IsMac() { return true; }
    static bool IsWindows() { return false; }

    // False below major; true above it; at major itself true when minor is negative (any) or
    // not above the editor's minor version.
    static bool MeetsVersionRequirement(int major, int minor);
    // True only for this platform's type.
    static bool MeetsOSRequirement(EOSType type);

    ~CHostVersion() override = default;

private:
    friend class CSingleton<CHostVersion>;
    CHostVersion();

    static int32_t DetermineApplicationLanguage();

    int32_t m_majorVersion = 0;
    int32_t m_minorVersion = 0;
    EOSType m_osType = eOSMacOSX;
    int32_t m_applicationLanguage = 0;
};

} // namespace Common
