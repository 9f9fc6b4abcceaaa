#pragma once

// File-system functions over the system's file records (Platform/Carbon). Results are the
// system's status: 0 on success.

#include "Common/Code/General/CString.h"
#include "Platform/Carbon/AppleEvents.h"
#include "Platform/Carbon/Files.h"

OSErr IsDirectory(FSSpec const* item, bool* isFolder);
OSErr AEDescToFSSpec(AEDesc const& desc, FSSpec& spec);
// parent is zero-filled on any failure.
OSErr GetParentFSSpec(FSSpec const* item, FSSpec* parent);
// The POSIX path of the item (which need not exist yet, its folder must) into a buffer of size bytes;
// a path that does not fit is an error, never cut.
OSStatus FSSpecToPath(FSSpec const* spec, unsigned long size, char* path);
// The record of an existing item.
OSStatus PathToFSSpec(char const* path, FSSpec* spec);
// 0, or -43 (file not found) when any step fails.
OSStatus PathToFSRef(Common::CString const& path, FSRef& ref);
// The temporary folder as wide text, at most maxChars characters (zero-terminated when shorter);
// -1 when the path is longer than maxChars (its first maxChars characters are written).
OSStatus GetTemporaryFolderPath(unsigned long maxChars, wchar_t* path);
// Creates a new, empty file with an unpredictable name ending in "." + suffix in the temporary
// folder, readable and writable by the user only; file receives its record.
OSErr hlCreateTemporaryFile(char const* suffix, FSSpec* file);
// The save dialog with the proposed name (zero-terminated, at most 255 characters, may be null).
// True when the user confirmed and file received the chosen record; false when the user cancelled
// or the dialog failed, and file is left as it was.
bool DoMacNavPutFile(FSSpec* file, unsigned char* defaultName);
