#pragma once

// File Manager over POSIX paths. FSSpec and FSRef are path records: a zero-terminated UTF-8
// absolute path, at most kCarbonPathMax - 1 bytes. An FSRef names an existing item; an FSSpec may
// name an item that does not exist yet, in an existing folder. Aliases are handles holding a
// zero-terminated UTF-8 path (the form the editor's alias suite makes too).

#include "Platform/Carbon/MacTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FSSpec
{
    char path[kCarbonPathMax];
} FSSpec;
typedef FSSpec* FSSpecPtr;

typedef struct FSRef
{
    char path[kCarbonPathMax];
} FSRef;
typedef FSRef* FSRefPtr;

typedef struct HFSUniStr255
{
    UInt16 length;
    UniChar unicode[255];
} HFSUniStr255;

typedef UInt32 FSCatalogInfoBitmap;
enum
{
    kFSCatInfoNone = 0,
    kFSCatInfoNodeFlags = 0x00000002,
    kFSCatInfoDataSizes = 0x00004000,
    kFSCatInfoGettableInfo = 0x0003FFFF
};

enum
{
    kFSNodeIsDirectoryMask = 0x0010
};

typedef struct FSCatalogInfo
{
    UInt16 nodeFlags;
    UInt64 dataLogicalSize;
} FSCatalogInfo;

// Folder look-up.
enum
{
    kOnSystemDisk = -32768,
    kUserDomain = -32763
};
enum
{
    kDontCreateFolder = 0,
    kCreateFolder = 1
};
enum
{
    kTemporaryFolderType = 'temp',     // $TMPDIR, or /tmp
    kPreferencesFolderType = 'pref',   // $XDG_CONFIG_HOME, or ~/.config
    kApplicationSupportFolderType = 'asup', // $XDG_DATA_HOME, or ~/.local/share
    kDocumentsFolderType = 'docs',     // ~/Documents
    kDesktopFolderType = 'desk'        // ~/Desktop
};

OSErr FSPathMakeRef(UInt8 const* path, FSRef* ref, Boolean* isDirectory);
OSStatus FSRefMakePath(FSRef const* ref, UInt8* path, UInt32 maxPathSize);
// Any of info, outName, fsSpec and parentRef may be null. The root folder has no parent (fnfErr
// when parentRef is asked for).
OSErr FSGetCatalogInfo(FSRef const* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* info, HFSUniStr255* outName,
                       FSSpec* fsSpec, FSRef* parentRef);
OSErr FSpMakeFSRef(FSSpec const* source, FSRef* newRef);
// The FSSpec of a path whose folder exists: noErr when the item exists, fnfErr (with the record
// filled) when only its folder does, dirNFErr when the folder is missing.
OSErr FSPathMakeFSSpec(UInt8 const* path, FSSpec* spec);
// Creates the file exclusively (dupFNErr when it exists), readable and writable by the user only.
// Type and creator are accepted and not kept: the file system has no place for them.
OSErr FSpCreate(FSSpec const* spec, OSType creator, OSType fileType, ScriptCode scriptTag);
OSErr FSpDelete(FSSpec const* spec);
OSErr FSFindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef);

typedef struct AliasRecord* AliasPtr;
typedef AliasPtr* AliasHandle;

// fromFile is not used: aliases hold absolute paths.
OSErr FSNewAlias(FSRef const* fromFile, FSRef const* target, AliasHandle* alias);
// The target need not exist; isDirectory (may be null) tells whether it is an existing folder.
OSErr FSNewAliasFromPath(char const* fromFilePath, char const* targetPath, OptionBits flags, AliasHandle* alias,
                         Boolean* isDirectory);
// The target must exist (fnfErr otherwise); wasChanged is always false.
OSErr FSResolveAlias(FSRef const* fromFile, AliasHandle alias, FSRef* target, Boolean* wasChanged);
// The path an alias holds, whether or not the item exists.
OSErr FSCopyAliasPath(AliasHandle alias, char* path, UInt32 maxPathSize);

#ifdef __cplusplus
}
#endif
