/*
 * Loads a bundle's shared library with dlopen, looks up its symbols and lets it go again. The
 * handle and the last error live in the bundle object, so loading must succeed before a function
 * lookup can. Unloading goes through a replaceable process-wide function pointer, with
 * CarbonSystemUnloadExecutable as the default.
 */
#include "Platform/Carbon/CoreFoundation.h"

#include <dlfcn.h>

#include <atomic>

#include "Platform/Carbon/CFObjects.h"
#include "Platform/Carbon/PathRecords.h"

namespace
{
std::atomic<CFBundleUnloadExecutableProc> g_unloadExecutable{&CarbonSystemUnloadExecutable};

// Drops the folder's last extension: "/x/Foo.plugin" gives "/x/Foo.plugin/libFoo.so". A name whose
// only dot comes first keeps it.
std::string ExecutablePath(Carbon::CFBundleObject const& bundle)
{
    std::string name = bundle.path.substr(bundle.path.find_last_of('/') + 1);
    std::size_t const dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return bundle.path + "/lib" + name + ".so";
}
} // namespace

// The system keeps a loaded executable for the life of the process; the bundle object lets go of it.
Carbon::CFBundleObject::~CFBundleObject() = default;

extern "C" {

Boolean CFBundleLoadExecutable(CFBundleRef bundle)
{
    Carbon::CFBundleObject* object = Carbon::BundleObject(bundle);
    if (!object)
        return 0;
    // A second load keeps the existing handle, so a single dlclose balances it.
    if (object->library)
        return 1;
    std::string const path = ExecutablePath(*object);
    if (!Carbon::IsRegularFilePath(path))
    {
        object->loadError = "no executable " + path;
        return 0;
    }
    ::dlerror();
    // RTLD_NOW makes unresolved functions fail here rather than at their first call, and
    // RTLD_LOCAL keeps the library's symbols from satisfying other libraries.
    object->library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!object->library)
    {
        char const* text = ::dlerror();
        object->loadError = text ? text : "cannot load " + path;
        return 0;
    }
    // A text from an earlier failed attempt must not outlive a successful load.
    object->loadError.clear();
    return 1;
}

Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle)
{
    Carbon::CFBundleObject* object = Carbon::BundleObject(bundle);
    return object && object->library ? 1 : 0;
}

CFStringRef CarbonCopyBundleExecutablePath(CFBundleRef bundle)
{
    Carbon::CFBundleObject* object = Carbon::BundleObject(bundle);
    return object ? Carbon::NewString(ExecutablePath(*object)) : nullptr;
}

CFStringRef CarbonCopyBundleLoadError(CFBundleRef bundle)
{
    Carbon::CFBundleObject* object = Carbon::BundleObject(bundle);
    return object && !object->loadError.empty() ? Carbon::NewString(object->loadError) : nullptr;
}

void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName)
{
    Carbon::CFBundleObject* object = Carbon::BundleObject(bundle);
    if (!object || !object->library || !functionName)
        return nullptr;
    std::string const name = Carbon::StringOf(functionName);
    if (name.empty())
        return nullptr;
    return ::dlsym(object->library, name.c_str());
}

void CFBundleUnloadExecutable(CFBundleRef bundle)
{
    g_unloadExecutable.load()(bundle);
}

// Returns the previous function so that a replacement can pass calls on to it. A replacement that
// called CFBundleUnloadExecutable instead would call itself. Null puts the system version back.
CFBundleUnloadExecutableProc CarbonExchangeBundleUnloadExecutable(CFBundleUnloadExecutableProc replacement)
{
    return g_unloadExecutable.exchange(replacement ? replacement : &CarbonSystemUnloadExecutable);
}

CFBundleUnloadExecutableProc CarbonBundleUnloadExecutable(void)
{
    return g_unloadExecutable.load();
}

void CarbonSystemUnloadExecutable(CFBundleRef bundle)
{
    Carbon::CFBundleObject* object = Carbon::BundleObject(bundle);
    if (!object || !object->library)
        return;
    // Loaded with RTLD_NODELETE: the close drops the bundle's hold, the code stays mapped.
    ::dlclose(object->library);
    // Clearing the handle prevents a second dlclose and lets a later load open the library again.
    object->library = nullptr;
}

} // extern "C"
