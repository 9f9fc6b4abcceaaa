/*
 * Answers for the application object by writing its current settings into a descriptor, with
 * version, plug-in and History preferences nested as objects of their own. The setters change the
 * stored values, and the next Answer reports them. The folder is taken from the running program at
 * construction and stays until it is replaced. Optional values are left out of the answer when
 * they are not set.
 */
#include "Host/Documents/CHostApplication.h"

#include "Host/Documents/CHostDocuments.h"
#include "Platform/Photoshop/PIResults.h"

#include <climits>
#include <unistd.h>

namespace Host
{
namespace
{
// The folder of the running program, ending in '/'; "/" when it cannot be found.
std::string ProgramFolder()
{
    char path[PATH_MAX] = {};
    // readlink does not end the text with a null and returns its length, so the string is built
    // from that length. A failure gives -1, which the next test catches together with 0.
    ssize_t const length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "/";
    std::string text(path, static_cast<std::size_t>(length));
    std::size_t const slash = text.rfind('/');
    // The slash is kept: "/opt/host/app" gives "/opt/host/".
    return slash == std::string::npos ? "/" : text.substr(0, slash + 1);
}
} // namespace

CHostApplication::CHostApplication() : m_path(ProgramFolder()) {}

void CHostApplication::SetVersion(int32_t major, int32_t minor)
{
    m_major = major;
    m_minor = minor;
}

void CHostApplication::SetHistoryOptions(bool snapshotInitial, bool nonLinear)
{
    m_snapshotInitial = snapshotInitial;
    m_nonLinear = nonLinear;
}

PIResult CHostApplication::Answer(CReference const&, CHostDocuments const& documents, CDescriptor& properties) const
{
    // With reporting off the key is missing altogether, so a caller sees an absent 'HstV' and not
    // a version of 0.
    if (m_reportsVersion)
    {
        CDescriptor version;
        version.Put('VrsM', CValue::Integer(m_major));
        version.Put('VrsN', CValue::Integer(m_minor));
        properties.Put('HstV', CValue::Object('HstV', version));
    }
    properties.Put('NmbD', CValue::Integer(static_cast<int32_t>(documents.Count())));
    properties.Put('Path', CValue::Alias(m_path));

    CDescriptor plugins;
    // 'AdPl' is written in both cases; 'PlgF' goes with it when there is a folder to name.
    plugins.Put('AdPl', CValue::Boolean(!m_pluginsFolder.empty()));
    if (!m_pluginsFolder.empty())
        plugins.Put('PlgF', CValue::Alias(m_pluginsFolder));
    properties.Put('PlgP', CValue::Object('PlgP', plugins));

    CDescriptor history;
    history.Put('SnpI', CValue::Boolean(m_snapshotInitial));
    history.Put('NnLn', CValue::Boolean(m_nonLinear));
    history.Put('HsSt', CValue::Integer(static_cast<int32_t>(m_historyStates)));
    properties.Put('HstP', CValue::Object('HstP', history));

    if (m_interpolation)
        properties.Put('IntM', CValue::Enumerated(kInterpolationType, *m_interpolation));
    return kPINoError;
}

} // namespace Host
