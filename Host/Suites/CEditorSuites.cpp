/*
 * Answers the editor's smaller suites: alias creation, the cursor name and one readable property
 * are carried out here on the current engine. Channel ports and colour conversion are passed on to
 * their own classes, and two tables hold only a refusal. The calls that do work enter the engine
 * first, then check their arguments. What they produce or change, such as alias handles and the
 * cursor name, is kept by the engine, so the tables here hold nothing but function pointers.
 */
#include "Host/Suites/CEditorSuites.h"

#include "Host/Suites/CChannelPortsSuite.h"
#include "Host/Suites/CColorSpaceSuite.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Engine/CUnicode.h"
#include "Platform/Carbon/CoreFoundation.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace Host
{

namespace
{

CHostEngine& Engine()
{
    return CHostEngine::Current();
}

// Fills the tables whose service is refused. A plug-in still gets a table, and the call itself
// answers with the error; the engine is not entered, so the call has no name there.
PIResult NotProvided()
{
    return kSPUnimplementedError;
}

PIResult NewAliasFromPath(char const* path, PIHandle* alias)
{
    if (PIResult fault = Engine().Enter("Alias.NewAliasFromPath"))
        return fault;
    // Only the pointers are checked here. Unlike the call below, this one does not look at the
    // disk or at the form of the path.
    if (path == nullptr || alias == nullptr)
        return kPIParameterMissing;
    *alias = Engine().Handles().NewAlias(path);
    return kPINoError;
}

// The folder must be an existing folder; the name is one path component (it need not exist).
PIResult NewAliasFromFolderAndName(FSRef const* folder, void const* fileName, PIHandle* alias)
{
    // Cleared before anything can fail, so the caller finds null after every error, a planned one
    // included. That is why the pointer is tested here as well as below.
    if (alias != nullptr)
        *alias = nullptr;
    if (PIResult fault = Engine().Enter("Alias.NewAliasFromFolderAndName"))
        return fault;
    if (folder == nullptr || fileName == nullptr || alias == nullptr)
        return kPIParameterMissing;
    // The length is bounded by the array, so a path that fills it without a closing zero is not
    // read past its end.
    std::string path(folder->path, strnlen(folder->path, sizeof folder->path));
    struct stat info = {};
    // The empty test must come first, as the next one reads the first character. A link to a
    // folder passes, since stat follows links.
    if (path.empty() || path[0] != '/' || ::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return dirNFErr;
    // The argument points to a string reference; it is not the reference itself. Both the pointer
    // and the reference may be null, and each is tested.
    CFStringRef const name = *static_cast<CFStringRef const*>(fileName);
    if (name == nullptr)
        return kPIParameterMissing;
    std::u16string units(static_cast<std::size_t>(CFStringGetLength(name)), u'\0');
    CFStringGetCharacters(name, CFRange{0, static_cast<CFIndex>(units.size())}, reinterpret_cast<UniChar*>(units.data()));
    std::string const leaf = CUnicode::ToUtf8(units);
    // A slash would lead into another folder, a zero character would cut the path short as a C
    // string, and the dot names would mean the folder itself or its parent.
    if (leaf.find('/') != std::string::npos || leaf.find('\0') != std::string::npos || leaf == "." || leaf == "..")
        return bdNamErr;
    // An empty name is allowed and gives an alias to the folder itself. The separator is added
    // only when needed: "/" and "a" give "/a", "/tmp" and "a" give "/tmp/a".
    if (!leaf.empty())
        path += (path.back() == '/' ? "" : "/") + leaf;
    // Longer paths could not be resolved again.
    if (path.size() >= kCarbonPathMax)
        return bdNamErr;
    *alias = Engine().Handles().NewAlias(path);
    return kPINoError;
}

PIResult SetCursor(char const* name)
{
    if (PIResult fault = Engine().Enter("UIHooks.SetCursor"))
        return fault;
    if (name == nullptr)
        return kPIParameterMissing;
    Engine().SetCursorName(name);
    return kPINoError;
}

PIResult GetProperty(PIFourCC signature, PIFourCC key, int32_t index, intptr_t* simple, PIHandle* complex)
{
    if (PIResult fault = Engine().Enter("Property.GetProperty"))
        return fault;
    if (complex != nullptr)
        *complex = nullptr;
    // One property is known, at index 0. Its answer is a plain number, so the complex result stays
    // null as set above.
    if (signature != kPIPropertySignature || key != kPIPropertyPlayInProgress || index != 0 || simple == nullptr)
        return kPIPropertyNotFound;
    *simple = Engine().IsPlaying() ? 1 : 0;
    return kPINoError;
}

// Refuses every property, the readable one included, without entering the engine.
PIResult SetProperty(PIFourCC, PIFourCC, int32_t, intptr_t, PIHandle)
{
    return kPIPropertyNotFound;
}

// The tables have static storage, so a pointer handed to a plug-in stays good for the whole run.
PIAliasSuite1 s_alias = {NewAliasFromPath, NewAliasFromFolderAndName};
PIUIHooksSuite2 s_uiHooks = {SetCursor};
PIPropertySuite1 s_property = {GetProperty, SetProperty};
PIPatternsSuite1 s_patterns = {NotProvided};
PIGetPathSuite1 s_getPath = {NotProvided};

} // namespace

PIAliasSuite1* CEditorSuites::Alias()
{
    return &s_alias;
}

PIUIHooksSuite2* CEditorSuites::UIHooks()
{
    return &s_uiHooks;
}

PIPropertySuite1* CEditorSuites::Property()
{
    return &s_property;
}

PIChannelPortsSuite3* CEditorSuites::ChannelPorts()
{
    return CChannelPortsSuite::Suite();
}

PIColorSpaceSuite1* CEditorSuites::ColorSpace()
{
    return CColorSpaceSuite::Suite();
}

PIPatternsSuite1* CEditorSuites::Patterns()
{
    return &s_patterns;
}

PIGetPathSuite1* CEditorSuites::GetPath()
{
    return &s_getPath;
}

} // namespace Host
