/*
 * Tracks which plug-in is running and asks the host about plug-ins through its function suites.
 * SetPluginCurrent keeps a shared stack whose top entry is the current plug-in, and
 * GetPluginLocation and GetPluginPath answer for that one, not for an object passed in. Most
 * failed host calls leave as exceptions through CheckSP.
 */
#include "Common/Code/Photoshop/CAdobePlugin.h"

#include <QByteArray>

#include <cstring>
#include <vector>

#include "Common/Code/Photoshop/CAdobeException.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/MacFileFunctions.h"
#include "Platform/Photoshop/PIResults.h"

namespace Common
{

namespace
{

// GetPluginPath copies one record over the other byte by byte; this checks their sizes, not their
// field order.
static_assert(sizeof(SPPlatformFileSpecification) == sizeof(FSSpec), "a plug-in's file record is a path record");

// Throws with an empty message, so the text comes from the Adobe table when it holds the code. The
// file and line are those of the caller.
void CheckSP(PIResult result, CString const& file, long line)
{
    if (result != kPINoError)
        throw CAdobeException(result, file, line, CString());
}

// Deletes the editor's plug-in list iterator however the walk ends.
class CPluginIteratorScope
{
public:
    explicit CPluginIteratorScope(SPPluginListIterator* iterator) : m_iterator(iterator) {}
    // A copy would delete the same iterator a second time.
    CPluginIteratorScope(CPluginIteratorScope const&) = delete;
    CPluginIteratorScope& operator=(CPluginIteratorScope const&) = delete;
    ~CPluginIteratorScope()
    {
        if (m_iterator != nullptr)
            sSPPlugins->DeletePluginListIterator(m_iterator);
    }

private:
    SPPluginListIterator* m_iterator;
};

} // namespace

CAdobePlugin::CAdobePlugin() = default;

// A plug-in that goes while it is still marked current (an entry left by an exception that was not
// caught, a test) must not stay on the stack as a dangling pointer.
CAdobePlugin::~CAdobePlugin()
{
    // Removes the entries at any depth, not just the top one.
    std::erase_if(s_currentPluginList, [this](CCurentPluginItem const& item) { return item.GetPlugin() == this; });
}

// Enters and leaves must pair up and nest, because a leave acts on the top entry whichever plug-in
// makes it. Entering the plug-in already on top only raises its count; any other gets a new entry.
// Entering A, A, B leaves A counted twice below B; the next leave drops B and makes A current
// again. Entering A, B, A gives three entries, as only the top is compared.
void CAdobePlugin::SetPluginCurrent(bool enter)
{
    std::vector<CCurentPluginItem>& stack = s_currentPluginList;
    if (enter)
    {
        if (!stack.empty() && stack.back().GetPlugin() == this)
            stack.back().IncrementRefCount();
        else
            stack.emplace_back(this);
        return;
    }
    if (stack.empty())
        return;
    if (stack.back().GetRefCount() > 1)
        stack.back().DecrementRefCount();
    else
        stack.pop_back();
}

CAdobePlugin* CAdobePlugin::GetCurrentPlugin()
{
    return s_currentPluginList.empty() ? nullptr : s_currentPluginList.back().GetPlugin();
}

bool CAdobePlugin::IsCurrentPluginSet()
{
    return !s_currentPluginList.empty();
}

void CAdobePlugin::GetPluginLocation(SPPlatformFileSpecification& spec)
{
    CAdobePlugin const* const current = GetCurrentPlugin();
    // With no current plug-in the host gets a null reference, and its result decides whether this
    // throws.
    SPPlugin* const reference = current != nullptr ? current->GetPluginRef() : nullptr;
    CheckSP(sSPPlugins->GetPluginFileSpecification(reference, &spec), CEXCEPTION_LOCATION);
}

CString CAdobePlugin::GetPluginPath()
{
    SPPlatformFileSpecification location{};
    GetPluginLocation(location);
    FSSpec spec{};
    std::memcpy(&spec, &location, sizeof spec);
    // The buffer starts zeroed and the call is told one byte less, so the last byte stays a
    // terminator.
    char path[1024] = {};
    if (OSStatus const result = FSSpecToPath(&spec, sizeof path - 1, path))
        throw Photoshop::CPSException(result, CEXCEPTION_LOCATION);
    return Utilities::CFilePathUtils::GetFolder(CString(path));
}

// Walks the host's runtime list until a name matches; a null plug-in marks the end. Names are
// compared as exact Latin-1 bytes, so case matters.
bool CAdobePlugin::IsPluginLoaded(CString const& name)
{
    QByteArray const wanted = name.toLatin1();
    SPPluginList* list = nullptr;
    CheckSP(sSPRuntime->GetRuntimePluginList(&list), CEXCEPTION_LOCATION);
    SPPluginListIterator* iterator = nullptr;
    CheckSP(sSPPlugins->NewPluginListIterator(list, &iterator), CEXCEPTION_LOCATION);
    // Set up right after the iterator exists, so both returns and a throwing CheckSP in the loop
    // release it.
    CPluginIteratorScope const scope(iterator);
    for (;;)
    {
        SPPlugin* plugin = nullptr;
        CheckSP(sSPPlugins->NextPlugin(iterator, &plugin), CEXCEPTION_LOCATION);
        if (plugin == nullptr)
            return false;
        char const* pluginName = nullptr;
        CheckSP(sSPPlugins->GetPluginName(plugin, &pluginName), CEXCEPTION_LOCATION);
        if (pluginName != nullptr && wanted == QByteArray(pluginName))
            return true;
    }
}

int32_t CAdobePlugin::SetName(CString const& name)
{
    // The named array keeps the bytes alive during the call. Unlike the queries above, the host's
    // result is returned, not thrown, so the caller has to check it.
    QByteArray const ascii = name.toLatin1();
    return sSPPlugins->SetPluginName(GetPluginRef(), ascii.constData());
}

void CAdobePlugin::StoreApplicationModule() {}

int CAdobePlugin::GetOSVersion()
{
    return 6;
}

} // namespace Common
