#pragma once

// Keeps the product's bundle loaded while the product is set up: the editor unloads plug-in bundles
// through the system's unload function, and while the guard is installed that function refuses the
// product's own bundle, "Orvella.plugin", and passes every other bundle to the system. The system's
// unload is reached through one process-wide pointer, which the guard swaps; nothing is patched.
// Beside it: the editor's version from its application bundle and the product's own bundle.

#include "Platform/Carbon/CoreFoundation.h"

#include <QString>

namespace ORV::Core
{

// The replacement the guard installs: nothing for the product's own bundle (or one whose name
// cannot be read), the system's unload for every other. The bundle exports it under the same name
// with C linkage.
void CFBundleUnloadExecutableAdvanced(CFBundleRef bundle);

// The system's unload, kept while the guard is installed; null otherwise.
extern CFBundleUnloadExecutableProc CFBundleUnloadExecutableMacOSPtr;

// Installs the guard; 0, or 1 when it was installed already (nothing changes then).
int SetCFBundleUnloadExecutableAdvanced();
// Removes the guard; removing a guard that is not installed does nothing.
void RestoreCFBundleUnloadExecutableMacOS();
bool IsCFBundleUnloadGuardInstalled();

// The editor's "CFBundleVersion" from its application bundle's Contents/Info.plist; empty when it
// cannot be read (read again at the next call), kept once read.
QString GetVersion();
// Forgets the kept version (tests).
void ResetVersion();
// The line rule of GetVersion over the lines of a property list; empty when none holds the key.
QString ReadBundleVersion(QStringList const& lines);
// True when the version's part before its first "." is exactly "9".
bool VersionIsCS2();
bool VersionIsCS2(QString const& version);
// The product's own bundle, null when it is not loaded.
CFBundleRef GetBundleRef();

} // namespace ORV::Core
