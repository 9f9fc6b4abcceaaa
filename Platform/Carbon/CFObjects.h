#pragma once

// Internal: the objects behind the Core Foundation references of the stand-in.

#include <atomic>
#include <string>

#include "Platform/Carbon/CoreFoundation.h"

namespace Carbon
{

class CFObject
{
public:
    virtual ~CFObject() = default;
    std::atomic<CFIndex> retainCount{1};
};

class CFStringObject : public CFObject
{
public:
    explicit CFStringObject(std::u16string text) : units(std::move(text)) {}
    std::u16string units;
};

class CFURLObject : public CFObject
{
public:
    CFURLObject(std::string absolutePath, bool directory) : path(std::move(absolutePath)), isDirectory(directory) {}
    std::string path; // absolute, UTF-8, no trailing '/' except for the root
    bool isDirectory;
};

class CFBundleObject : public CFObject
{
public:
    explicit CFBundleObject(std::string absolutePath) : path(std::move(absolutePath)) {}
    ~CFBundleObject() override;
    std::string path;
    bool isProductBundle = false;
    void* library = nullptr;
    std::string loadError;
};

std::u16string Utf8ToUtf16(std::string const& text);
std::string Utf16ToUtf8(std::u16string const& text);
std::string StringOf(CFStringRef text);
CFStringRef NewString(std::string const& utf8);
CFURLRef NewFileURL(std::string const& path, bool isDirectory);
CFURLObject const* URLObject(CFURLRef url);
CFBundleObject* BundleObject(CFBundleRef bundle);
// The product's bundle folder as the module holding `caller` finds it (the folder set for tests
// first, then the "Orvella.plugin" folder that holds or lies beside that module); empty when none.
std::string FindProductBundle(void const* caller);
CFBundleRef ProductBundleWithIdentifier(CFStringRef bundleID, void const* caller);

} // namespace Carbon
