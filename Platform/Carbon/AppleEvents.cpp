/*
 * Stores typed bytes and nested lists in heap storage behind descriptors, and turns descriptors
 * that name files into FSSpec records. A descriptor owns its storage: putting an item into a list
 * or fetching one makes a deep copy, and AEDisposeDesc frees the whole tree. Result descriptors
 * are overwritten without being freed, so one that still holds data must be disposed before it is
 * passed in again. Fetching from a list runs through AEGetNthDesc into AECoerceDesc, which copies
 * when the type matches and otherwise builds a typeFSS record from the path PathOf finds.
 */
#include "Platform/Carbon/AppleEvents.h"

#include <QUrl>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Carbon/PathRecords.h"

// Plain descriptors fill bytes and lists fill items. The items are raw handles owned by this
// storage, and deleting it does not free them; AEDisposeDesc has to walk them first.
struct OpaqueAEDataStorageType
{
    std::vector<char> bytes;
    std::vector<AEDesc> items;
};

namespace
{
// Recurses through list items so that source and copy share no storage. Copying the items vector
// directly would leave two owners for the same handles and a double delete on disposal.
OSErr CopyDesc(AEDesc const& source, AEDesc* result)
{
    result->descriptorType = source.descriptorType;
    result->dataHandle = nullptr;
    if (!source.dataHandle)
        return noErr;
    auto* copy = new OpaqueAEDataStorageType;
    copy->bytes = source.dataHandle->bytes;
    for (AEDesc const& item : source.dataHandle->items)
    {
        AEDesc itemCopy;
        CopyDesc(item, &itemCopy);
        copy->items.push_back(itemCopy);
    }
    result->dataHandle = copy;
    return noErr;
}

std::string TextOf(AEDesc const& desc)
{
    if (!desc.dataHandle)
        return std::string();
    std::vector<char> const& bytes = desc.dataHandle->bytes;
    std::string text(bytes.begin(), bytes.end());
    // The bytes may be a fixed-size record with filler after the path, so the text ends at the
    // first zero byte; without one, all bytes count.
    std::size_t const zero = text.find('\0');
    return zero == std::string::npos ? text : text.substr(0, zero);
}

// The path a file descriptor names, or empty when it names none.
std::string PathOf(AEDesc const& desc)
{
    switch (desc.descriptorType)
    {
    case typeFSS:
    case typeFSRef:
        return TextOf(desc).substr(0, kCarbonPathMax - 1);
    case typeFileURL:
    {
        // Strict parsing makes a malformed URL invalid. An invalid or non-file URL gives an empty
        // path, which AECoerceDesc reports as a failed coercion.
        QUrl const url(QString::fromUtf8(TextOf(desc)), QUrl::StrictMode);
        return url.isLocalFile() ? url.toLocalFile().toStdString() : std::string();
    }
    case typeUTF8Text:
    case typeChar:
        return TextOf(desc);
    default:
        return std::string();
    }
}

bool IsList(AEDescList const* list) { return list && list->descriptorType == typeAEList && list->dataHandle; }
} // namespace

extern "C" {

void AEInitializeDesc(AEDesc* desc)
{
    if (desc)
    {
        desc->descriptorType = typeNull;
        desc->dataHandle = nullptr;
    }
}

OSErr AECreateDesc(DescType typeCode, void const* dataPtr, Size dataSize, AEDesc* result)
{
    if (!result || dataSize < 0 || (dataSize > 0 && !dataPtr))
        return paramErr;
    AEInitializeDesc(result);
    // Storage is allocated even for zero bytes, so AEGetDescData succeeds with nothing copied
    // instead of returning errAENotAEDesc.
    auto* storage = new OpaqueAEDataStorageType;
    if (dataSize > 0)
    {
        char const* bytes = static_cast<char const*>(dataPtr);
        storage->bytes.assign(bytes, bytes + dataSize);
    }
    result->descriptorType = typeCode;
    result->dataHandle = storage;
    return noErr;
}

OSErr AEDisposeDesc(AEDesc* desc)
{
    if (!desc)
        return paramErr;
    if (desc->dataHandle)
    {
        for (AEDesc& item : desc->dataHandle->items)
            AEDisposeDesc(&item);
        delete desc->dataHandle;
    }
    // Resetting the descriptor makes a second dispose through the same variable harmless.
    AEInitializeDesc(desc);
    return noErr;
}

Size AEGetDescDataSize(AEDesc const* desc)
{
    return desc && desc->dataHandle ? static_cast<Size>(desc->dataHandle->bytes.size()) : 0;
}

OSErr AEGetDescData(AEDesc const* desc, void* dataPtr, Size maximumSize)
{
    if (!desc || !dataPtr || maximumSize < 0)
        return paramErr;
    if (!desc->dataHandle)
        return errAENotAEDesc;
    std::size_t const n = std::min(desc->dataHandle->bytes.size(), static_cast<std::size_t>(maximumSize));
    std::memcpy(dataPtr, desc->dataHandle->bytes.data(), n);
    return noErr;
}

OSErr AECoerceDesc(AEDesc const* desc, DescType toType, AEDesc* result)
{
    if (!desc || !result)
        return paramErr;
    AEInitializeDesc(result);
    // A matching type or the wildcard keeps the original type and gives the caller its own copy to
    // dispose.
    if (desc->descriptorType == toType || toType == typeWildCard)
        return CopyDesc(*desc, result);
    if (toType != typeFSS)
        return errAECoercionFail;
    std::string const path = PathOf(*desc);
    if (path.empty())
        return errAECoercionFail;
    FSSpec spec;
    // The whole struct is copied into the descriptor below, so bytes the path call leaves alone
    // must not be stack garbage.
    std::memset(&spec, 0, sizeof(spec));
    OSErr const made = FSPathMakeFSSpec(reinterpret_cast<UInt8 const*>(path.c_str()), &spec);
    // fnfErr is accepted so that a path to a file that does not exist yet can still be coerced.
    if (made != noErr && made != fnfErr)
        return errAECoercionFail;
    return AECreateDesc(typeFSS, &spec, sizeof(spec), result);
}

OSErr AECreateList(void const*, Size, Boolean isRecord, AEDescList* resultList)
{
    if (!resultList || isRecord)
        return paramErr;
    resultList->descriptorType = typeAEList;
    resultList->dataHandle = new OpaqueAEDataStorageType;
    return noErr;
}

OSErr AECountItems(AEDescList const* list, long* count)
{
    if (!count)
        return paramErr;
    if (!IsList(list))
        return errAEWrongDataType;
    *count = static_cast<long>(list->dataHandle->items.size());
    return noErr;
}

OSErr AEPutDesc(AEDescList* list, long index, AEDesc const* desc)
{
    if (!desc)
        return paramErr;
    if (!IsList(list))
        return errAEWrongDataType;
    std::vector<AEDesc>& items = list->dataHandle->items;
    // With three items, 0 and 4 append, 1 to 3 replace, and 5 or a negative index is refused.
    if (index < 0 || index > static_cast<long>(items.size()) + 1)
        return errAEBadListItem;
    // Copied before the list changes, because desc may point at an item of this same list that is
    // about to be freed or moved.
    AEDesc copy;
    CopyDesc(*desc, &copy);
    if (index == 0 || index == static_cast<long>(items.size()) + 1)
    {
        items.push_back(copy);
    }
    else
    {
        AEDisposeDesc(&items[static_cast<std::size_t>(index - 1)]);
        items[static_cast<std::size_t>(index - 1)] = copy;
    }
    return noErr;
}

OSErr AEGetNthDesc(AEDescList const* list, long index, DescType desiredType, AEKeyword* keyword, AEDesc* result)
{
    if (!result)
        return paramErr;
    AEInitializeDesc(result);
    if (!IsList(list))
        return errAEWrongDataType;
    std::vector<AEDesc> const& items = list->dataHandle->items;
    if (index < 1 || index > static_cast<long>(items.size()))
        return errAEBadListItem;
    // List items store no keyword, so a fixed one is reported. It is written before the coercion
    // and stays set if that fails.
    if (keyword)
        *keyword = keyDirectObject;
    return AECoerceDesc(&items[static_cast<std::size_t>(index - 1)], desiredType, result);
}

OSErr AEGetNthPtr(AEDescList const* list, long index, DescType desiredType, AEKeyword* keyword, DescType* typeCode,
                  void* dataPtr, Size maximumSize, Size* actualSize)
{
    if (!dataPtr || maximumSize < 0)
        return paramErr;
    AEDesc item;
    OSErr const found = AEGetNthDesc(list, index, desiredType, keyword, &item);
    // A failed fetch leaves item null, so there is nothing to dispose on this path.
    if (found != noErr)
        return found;
    if (typeCode)
        *typeCode = item.descriptorType;
    // The full size is reported even when the copy is cut short: a 12-byte item with maximumSize 8
    // copies 8 bytes and reports 12, which tells the caller about the truncation.
    if (actualSize)
        *actualSize = AEGetDescDataSize(&item);
    OSErr const copied = AEGetDescData(&item, dataPtr, maximumSize);
    AEDisposeDesc(&item);
    return copied;
}

} // extern "C"
