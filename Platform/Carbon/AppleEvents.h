#pragma once

// Apple Event descriptors: typed data and lists of descriptors, enough for file records coming
// back from dialogs and events.

#include "Platform/Carbon/Files.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef OSType DescType;
typedef OSType AEKeyword;
typedef struct OpaqueAEDataStorageType* AEDataStorage;

typedef struct AEDesc
{
    DescType descriptorType;
    AEDataStorage dataHandle;
} AEDesc;
typedef AEDesc AEDescList;

enum
{
    typeNull = 'null',
    typeWildCard = '****',
    typeAEList = 'list',
    typeFSS = 'fss ',
    typeFSRef = 'fsrf',
    typeFileURL = 'furl',
    typeUTF8Text = 'utf8',
    typeChar = 'TEXT',
    keyDirectObject = '----'
};

enum
{
    errAECoercionFail = -1700,
    errAEDescNotFound = -1701,
    errAEWrongDataType = -1703,
    errAENotAEDesc = -1704,
    errAEBadListItem = -1705
};

// A null descriptor: type typeNull, no data.
void AEInitializeDesc(AEDesc* desc);
OSErr AECreateDesc(DescType typeCode, void const* dataPtr, Size dataSize, AEDesc* result);
OSErr AEDisposeDesc(AEDesc* desc);
Size AEGetDescDataSize(AEDesc const* desc);
// Copies at most maximumSize bytes.
OSErr AEGetDescData(AEDesc const* desc, void* dataPtr, Size maximumSize);
// To typeFSS from typeFSS, typeFSRef, typeFileURL ("file://" URL text) and path texts
// (typeUTF8Text, typeChar); any type to itself.
OSErr AECoerceDesc(AEDesc const* desc, DescType toType, AEDesc* result);

OSErr AECreateList(void const* factoringPtr, Size factoredSize, Boolean isRecord, AEDescList* resultList);
OSErr AECountItems(AEDescList const* list, long* count);
// index 0 appends; 1 is the first item.
OSErr AEPutDesc(AEDescList* list, long index, AEDesc const* desc);
OSErr AEGetNthDesc(AEDescList const* list, long index, DescType desiredType, AEKeyword* keyword, AEDesc* result);
OSErr AEGetNthPtr(AEDescList const* list, long index, DescType desiredType, AEKeyword* keyword, DescType* typeCode,
                  void* dataPtr, Size maximumSize, Size* actualSize);

#ifdef __cplusplus
}
#endif
