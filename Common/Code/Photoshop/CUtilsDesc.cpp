/*
 * Builds action references to the editor's objects and either fetches a descriptor through them or
 * plays an event on them. Queries end in Fetch, and the integer ones go through ReadInteger, which
 * tests for the key before reading it. Commands that need one reference hand it to PlayWithTarget,
 * while SetByIndex fills its own descriptor because it needs two. The alias functions stand apart:
 * they convert between POSIX paths and alias handles with Core Foundation, and a path or alias
 * that cannot be resolved gives null or an empty string. No state is kept between calls.
 */
#include "Common/Code/Photoshop/CUtilsDesc.h"

#include "Common/Code/Photoshop/CExceptionDescriptorHasNoKey.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Platform/Carbon/CoreFoundation.h"
#include "Platform/Photoshop/PICodes.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace Common::Photoshop
{
namespace
{
constexpr uint32_t kKeyTarget = 'null';
constexpr uint32_t kKeyTo = 'T   ';
constexpr uint32_t kKeyItemIndex = 'ItmI';

// Releases a Core Foundation object at scope end.
struct CFReleaser
{
    void operator()(void const* object) const
    {
        // CFRelease must not be given null, so an empty reference is skipped.
        if (object != nullptr)
            CFRelease(object);
    }
};
// T is the Ref type itself: CFStringRef is already a pointer, so its pointee is what unique_ptr
// needs. Hold only results of Create or Copy calls, since the holder gives up one owned reference.
template <typename T> using CFHolder = std::unique_ptr<std::remove_pointer_t<T>, CFReleaser>;

// The caller owns the string, which is null when creation fails. The length is in UTF-16 units, so
// a character outside the basic plane counts as two.
CFStringRef NewCFString(CString const& text)
{
    return CFStringCreateWithCharacters(kCFAllocatorDefault, reinterpret_cast<UniChar const*>(text.utf16()), text.length());
}

// Appends one object level to the reference. The sentinel is tested before the cast: index 3
// becomes PutIndex(cls, 3), while -1 becomes the class's target instead of index 4294967295.
void PutObjectPart(CPIActionRef const& reference, uint32_t cls, int32_t index)
{
    if (index == CUtilsDesc::kTargetIndex)
        reference.PutEnumerated(cls, kPIEnumOrdinal, kPIEnumTarget);
    else
        reference.PutIndex(cls, static_cast<uint32_t>(index));
}

// Ownership of the returned descriptor passes to the caller, so each result must be wrapped or
// released.
_ADsc* Fetch(CPIActionRef const& reference)
{
    _ADsc* result = nullptr;
    CPSActionControl::Get(&result, reference.Get());
    return result;
}

// An integer property: absent keys throw CExceptionDescriptorHasNoKey, other types CPSException.
int32_t ReadInteger(CPIActionRef const& reference, uint32_t key)
{
    CPIActionDesc descriptor(Fetch(reference), true);
    if (!descriptor.HasKey(key))
        throw CExceptionDescriptorHasNoKey(CEXCEPTION_LOCATION);
    int32_t value = 0;
    descriptor.GetInteger(key, &value);
    return value;
}

// Lets the overloads taking a string key share the code of the numeric ones; the string is looked
// up again on each call.
uint32_t TypeID(char const* id)
{
    return CPSActionControl::StringIDToTypeID(id);
}
} // namespace

_ADsc* CUtilsDesc::GetTargetDescriptor(uint32_t cls, uint32_t key)
{
    return GetDescriptorByIndex(cls, kTargetIndex, key);
}

_ADsc* CUtilsDesc::GetTargetDescriptor(uint32_t cls, char const* key)
{
    return GetTargetDescriptor(cls, TypeID(key));
}

_ADsc* CUtilsDesc::GetDescriptorByIndex(uint32_t cls, int32_t index, uint32_t key)
{
    CPIActionRef reference(true);
    // The property part has to precede the object it belongs to. With kNoKey it is left out, and
    // the same reference then asks for the whole object.
    if (key != kNoKey)
        reference.PutProperty(kPIClassProperty, key);
    PutObjectPart(reference, cls, index);
    return Fetch(reference);
}

_ADsc* CUtilsDesc::GetDescriptorByIndex(uint32_t cls, int32_t index, char const* key)
{
    return GetDescriptorByIndex(cls, index, TypeID(key));
}

// The parts go in inner first, although the parameters name the outer level first. With outerIndex
// 2 and innerIndex -1 the reference reads: target of innerClass, inside outerClass number 2.
_ADsc* CUtilsDesc::GetDescriptorByIndexes(int32_t outerIndex, int32_t innerIndex, uint32_t outerClass, uint32_t innerClass)
{
    CPIActionRef reference(true);
    PutObjectPart(reference, innerClass, innerIndex);
    PutObjectPart(reference, outerClass, outerIndex);
    return Fetch(reference);
}

// The index goes straight to PutIndex, so kTargetIndex has no special meaning here;
// GetCurrentCount is the form that reads from the target.
int32_t CUtilsDesc::IndexToID(uint32_t cls, uint32_t key, int32_t index)
{
    CPIActionRef reference(true);
    reference.PutProperty(kPIClassProperty, key);
    reference.PutIndex(cls, static_cast<uint32_t>(index));
    return ReadInteger(reference, key);
}

int32_t CUtilsDesc::IndexToID(uint32_t cls, char const* key, int32_t index)
{
    return IndexToID(cls, TypeID(key), index);
}

// The reverse of IndexToID: the object is named by identifier and asked for its item index, so the
// result stays right only until the objects are reordered.
int32_t CUtilsDesc::IDToIndex(uint32_t cls, int32_t id)
{
    CPIActionRef reference(true);
    reference.PutProperty(kPIClassProperty, kKeyItemIndex);
    reference.PutIdentifier(cls, static_cast<uint32_t>(id));
    return ReadInteger(reference, kKeyItemIndex);
}

int32_t CUtilsDesc::GetCurrentCount(uint32_t cls, uint32_t key)
{
    CPIActionRef reference(true);
    reference.PutProperty(kPIClassProperty, key);
    reference.PutEnumerated(cls, kPIEnumOrdinal, kPIEnumTarget);
    return ReadInteger(reference, key);
}

bool CUtilsDesc::CanRetrieveKeyFromTarget(uint32_t cls, uint32_t key)
{
    CPIActionRef reference(true);
    reference.PutProperty(kPIClassProperty, key);
    reference.PutEnumerated(cls, kPIEnumOrdinal, kPIEnumTarget);
    CPIActionDesc const descriptor(Fetch(reference), true);
    PIBoolean has = 0;
    // The suite is called directly so that its error code can become false here. The Get inside
    // Fetch has already run by then, and its exception is not caught.
    if (CPSResult::Low16(CPSSuites::Required(sPSActionDescriptor).HasKey(descriptor.Get(), key, &has)) != 0)
        return false;
    return has != 0;
}

// The object acted on travels under the 'null' key. No result descriptor is asked for, so callers
// learn of a failure only through an exception.
void CUtilsDesc::PlayWithTarget(uint32_t event, _ARef* target)
{
    CPIActionDesc const descriptor(true);
    descriptor.PutReference(kKeyTarget, target);
    CPSActionControl::Play(event, descriptor.Get(), kPIDialogSilent, nullptr);
}

// A menu command is run by selecting its menu item: the command number is the enumerated value of
// type 'MnIt' in class 'Mn  '.
void CUtilsDesc::PerformMenuCommand(int command)
{
    CPIActionRef reference(true);
    reference.PutEnumerated('Mn  ', 'MnIt', static_cast<uint32_t>(command));
    PlayWithTarget('slct', reference.Get());
}

void CUtilsDesc::SelectByIndex(uint32_t cls, int32_t index)
{
    CPIActionRef reference(true);
    reference.PutIndex(cls, static_cast<uint32_t>(index));
    PlayWithTarget('slct', reference.Get());
}

void CUtilsDesc::SelectByID(uint32_t cls, int32_t id)
{
    CPIActionRef reference(true);
    reference.PutIdentifier(cls, static_cast<uint32_t>(id));
    PlayWithTarget('slct', reference.Get());
}

void CUtilsDesc::SelectByEnum(uint32_t cls, uint32_t type, uint32_t value)
{
    CPIActionRef reference(true);
    reference.PutEnumerated(cls, type, value);
    PlayWithTarget('slct', reference.Get());
}

void CUtilsDesc::DeleteByIndex(uint32_t cls, int32_t index)
{
    CPIActionRef reference(true);
    reference.PutIndex(cls, static_cast<uint32_t>(index));
    PlayWithTarget('Dlt ', reference.Get());
}

void CUtilsDesc::Duplicate(uint32_t cls, uint32_t key)
{
    CPIActionRef reference(true);
    reference.PutProperty(cls, key);
    PlayWithTarget('Dplc', reference.Get());
}

// Unlike the other commands this one needs two references: the property to set under the target
// key, and the object it is set to under kKeyTo. Both must outlive the calls that put them in the
// descriptor.
void CUtilsDesc::SetByIndex(uint32_t cls, uint32_t key, int32_t index)
{
    CPIActionRef property(true);
    property.PutProperty(cls, key);
    CPIActionRef destination(true);
    destination.PutIndex(cls, static_cast<uint32_t>(index));
    CPIActionDesc const descriptor(true);
    descriptor.PutReference(kKeyTarget, property.Get());
    descriptor.PutReference(kKeyTo, destination.Get());
    CPSActionControl::Play('setd', descriptor.Get(), kPIDialogSilent, nullptr);
}

void CUtilsDesc::PathToAlias(CString const& path, char**& alias)
{
    // Cleared first so that each early return below leaves null. An alias already held in this
    // variable is not disposed, so the caller releases it beforehand.
    alias = nullptr;
    CString folder = Utilities::CFilePathUtils::GetFolder(path);
    CString const name = Utilities::CFilePathUtils::GetFileName(path);
    // Descriptors hold absolute locations: a file at the root has the root as its folder, and a
    // relative path has none.
    if (folder.isEmpty())
    {
        if (!path.startsWith(QLatin1Char('/')))
            return;
        folder = CString("/");
    }

    CFHolder<CFStringRef> const folderText(NewCFString(folder));
    CFHolder<CFStringRef> const nameText(NewCFString(name));
    if (!folderText || !nameText)
        return;
    // The last argument marks the path as a directory, which the folder reference needs.
    CFHolder<CFURLRef> const folderURL(
        CFURLCreateWithFileSystemPath(kCFAllocatorDefault, folderText.get(), kCFURLPOSIXPathStyle, 1));
    FSRef folderRef;
    if (!folderURL || !CFURLGetFSRef(folderURL.get(), &folderRef))
        return;

    CFStringRef const nameRef = nameText.get();
    // The suite writes to a local, so the caller sees a handle only on success; one left behind by
    // a failed call is disposed here.
    char** made = nullptr;
    if (sPSAlias->NewAliasFromFolderAndName(&folderRef, &nameRef, &made) == 0)
        alias = made;
    else if (made != nullptr)
        sPSHandle->Dispose(made);
}

CString CUtilsDesc::AliasToPath(char** alias, bool* isFolder)
{
    if (alias == nullptr)
        return CString();
    FSRef target;
    Boolean changed = 0;
    if (FSResolveAlias(nullptr, reinterpret_cast<AliasHandle>(alias), &target, &changed) != noErr)
        return CString();
    CFHolder<CFURLRef> const url(CFURLCreateFromFSRef(kCFAllocatorDefault, &target));
    if (!url)
        return CString();
    CFHolder<CFStringRef> const text(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle));
    if (!text)
        return CString();
    CFIndex const length = CFStringGetLength(text.get());
    // One extra element stays zero and ends the text, because the CString constructor below gets
    // no length.
    std::vector<UniChar> characters(static_cast<std::size_t>(length) + 1, 0);
    CFStringGetCharacters(text.get(), CFRange{0, length}, characters.data());
    // Written only after the path has been obtained, which keeps the caller's value on each
    // failure above.
    if (isFolder != nullptr)
        *isFolder = CFURLHasDirectoryPath(url.get()) != 0;
    return CString(reinterpret_cast<unsigned short const*>(characters.data()));
}

void CUtilsDesc::ReleaseAlias(char**& alias)
{
    if (alias != nullptr)
        sPSHandle->Dispose(alias);
    alias = nullptr;
}

CString CUtilsDesc::IntToChars(int code)
{
    auto const bits = static_cast<uint32_t>(code);
    QString text;
    // Takes one byte per step from the top: 0x4D6E2020 gives 'M' at shift 24, 'n' at 16, then two
    // spaces. A zero byte still adds a character, so the text is four long for any code.
    for (int shift = 24; shift >= 0; shift -= 8)
        text.append(QChar(static_cast<char16_t>((bits >> shift) & 0xFFu)));
    return CString(text);
}

} // namespace Common::Photoshop
