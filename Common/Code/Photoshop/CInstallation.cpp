/*
 * Works out where the product is installed and which application group the running editor belongs
 * to. GetInstallPrefix tries its sources in a fixed order, and the folder getters build on its
 * result by appending fixed names. The prefix is worked out anew on each call, so a changed
 * override takes effect at once. The group comes from the editor's major version instead.
 */
#include "Common/Code/Photoshop/CInstallation.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CHostVersion.h"
#include "Common/Code/Utilities/CommonConstants.h"

#include <QFileInfo>
#include <QObject>

#include <cstdlib>
#include <optional>

#include <dlfcn.h>

#ifndef ORVELLA_INSTALL_PREFIX
#define ORVELLA_INSTALL_PREFIX "/usr/local"
#endif

namespace Common
{
namespace
{
std::optional<CString>& PrefixOverride()
{
    // Setter and getter share this one object through the returned reference; it is created at the
    // first call.
    static std::optional<CString> prefix;
    return prefix;
}

CString WithoutTrailingSeparators(CString text)
{
    // The folder names appended later begin with "/", so "/opt/x/" must become "/opt/x"; a bare
    // "/" becomes empty.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

// The prefix of the installation this code was loaded from: the bundle's library lies in
// <prefix>/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin/. None when this code is
// not inside an installed bundle (a test program, a bundle laid out elsewhere).
std::optional<CString> PrefixOfLoadedBundle()
{
    Dl_info module{};
    if (dladdr(reinterpret_cast<void const*>(&PrefixOfLoadedBundle), &module) == 0 || module.dli_fname == nullptr)
        return std::nullopt;
    QString const library = QFileInfo(QString::fromLocal8Bit(module.dli_fname)).absoluteFilePath();
    QString const inside = kInstallationDirectory() + QLatin1Char('/') + kPluginDirectory() + QLatin1String("/Orvella.plugin/");
    qsizetype const at = library.lastIndexOf(inside);
    // The library must lie directly in the bundle folder: a further "/" after the matched part
    // means another layout, and the search goes on with the built-in prefix.
    if (at < 0 || library.indexOf(QLatin1Char('/'), at + inside.size()) >= 0)
        return std::nullopt;
    // For an installation at the root the match is at 0 and the prefix is empty, which still
    // counts as found, unlike nullopt.
    return CString(library.left(at));
}
} // namespace

void CInstallation::SetInstallPrefix(CString const* prefix)
{
    if (prefix == nullptr)
        PrefixOverride().reset();
    else
        PrefixOverride() = *prefix;
}

CString CInstallation::GetInstallPrefix()
{
    // Tests whether an override is set, not whether it has text: an empty one wins over the
    // environment too.
    if (PrefixOverride())
        return WithoutTrailingSeparators(*PrefixOverride());
    if (char const* const environment = std::getenv("ORVELLA_INSTALL_PREFIX"))
        return WithoutTrailingSeparators(CString(environment));
    if (std::optional<CString> const installed = PrefixOfLoadedBundle())
        return WithoutTrailingSeparators(*installed);
    return WithoutTrailingSeparators(CString(ORVELLA_INSTALL_PREFIX));
}

CString CInstallation::GetInstallationDirectory()
{
    return CString(GetInstallPrefix() + kInstallationDirectory());
}

CString CInstallation::GetInstallDirectory()
{
    CString directory = GetInstallationDirectory();
    if (!kPluginDirectory().isEmpty())
        directory = CString(directory + QLatin1Char('/') + kPluginDirectory());
    return directory;
}

CString CInstallation::GetApplicationDirectory()
{
    return GetInstallDirectory();
}

CString CInstallation::GetTutorialDataDirectory()
{
    static CString const kTutorialDataSubpath("Tutorial data");
    return CString(GetInstallationDirectory() + QLatin1Char('/') + kTutorialDataSubpath);
}

CString CInstallation::GetApplicationGroup()
{
    CString group(CHostVersion::GetPlatform() == 1 ? "PS" : "AI");
    switch (CHostVersion::GetMajorVersion())
    {
    case 8:
        return CString(group + QLatin1String("CS"));
    case 9:
        return CString(group + QLatin1String("CS2"));
    case 10:
        return CString(group + QLatin1String("CS3"));
    default:
        throw CException(kErrorUnknownVersion(), CException::eNormal, CEXCEPTION_LOCATION);
    }
}

CString const& CInstallation::kErrorUnknownVersion()
{
    // Translated once, at the first call; a later change of language leaves this text as it is.
    static CString const text(
        QObject::tr("This version is not supported by %1. Please contact our technical support.").arg(kProductName()));
    return text;
}

} // namespace Common
