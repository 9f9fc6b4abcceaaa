/*
 * Answers questions about the History palette by asking the host for one property of one entry at
 * a time, and changes the palette by playing events. Nothing is cached: a search first asks for
 * the count, then queries indexes from 1 upwards, so its cost grows with the palette. Indexes can
 * shift when entries are added or deleted, so an index should be used at once. Lookups by ID are
 * turned into an index first and then share the index path.
 */
#include "Common/Code/Photoshop/CHistoryPalette.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSResult.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Platform/Photoshop/PICodes.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <string>

namespace Common::Photoshop
{

namespace
{
constexpr uint32_t kEntry = 'HstS';
constexpr uint32_t kKeyID = 'Idnt';
constexpr uint32_t kKeyName = 'Nm  ';
constexpr uint32_t kKeyRecorded = 'Auto';
constexpr uint32_t kKeyCurrent = 'CrnH';
constexpr uint32_t kKeyCount = 'Cnt ';

// Pads with spaces up to a column; text already at or past it is neither cut nor separated.
void PadTo(std::string& line, std::size_t column)
{
    if (line.size() < column)
        line.append(column - line.size(), ' ');
}
} // namespace

// The text is translated on the first call and kept, so a translator installed later has no effect
// on it. The static object also keeps the returned reference valid after the call.
CString const& kErrorHPCurrentEntryNotFound()
{
    static CString const text(QCoreApplication::translate("CHistoryPalette", "[Internal Error]: current History Palette entry can not be found."));
    return text;
}

bool CHistoryPalette::ReadBoolean(int32_t index, uint32_t key)
{
    unsigned char value = 0;
    CPIActionDesc::GetClassData(static_cast<uint32_t>(index), kEntry, key, &value, nullptr);
    return value != 0;
}

int32_t CHistoryPalette::ReadInteger(int32_t index, uint32_t key)
{
    int32_t value = 0;
    CPIActionDesc::GetClassData(static_cast<uint32_t>(index), kEntry, key, &value, nullptr);
    return value;
}

// Clears the whole buffer before the query, so a query that throws leaves an empty title and not
// the previous one.
void CHistoryPalette::ReadTitle(int32_t index, char* title, uint32_t size)
{
    if (title != nullptr && size > 0)
        std::memset(title, 0, size);
    // The query takes the limit by address, so it gets a local copy of the size.
    uint32_t limit = size;
    CPIActionDesc::GetClassData(static_cast<uint32_t>(index), kEntry, kKeyName, title, &limit);
}

int32_t CHistoryPalette::CountEntries()
{
    return CUtilsDesc::GetCurrentCount(kEntry, kKeyCount);
}

int32_t CHistoryPalette::GetEntryIDByIndex(int32_t index)
{
    return ReadInteger(index, kKeyID);
}

int32_t CHistoryPalette::FindEntryIndexByID(int32_t id)
{
    return CUtilsDesc::IDToIndex(kEntry, id);
}

// Compares the ID of each entry in turn, so an unknown ID ends in false after the whole palette
// has been read.
bool CHistoryPalette::IsThereEntryID(int32_t id)
{
    int32_t const count = CountEntries();
    for (int32_t index = 1; index <= count; ++index)
        if (GetEntryIDByIndex(index) == id)
            return true;
    return false;
}

// An entry is a snapshot when its 'Auto' property is false; the history state search below tests
// the same property for true.
bool CHistoryPalette::IsEntryIndexSnapsot(int32_t index)
{
    return !ReadBoolean(index, kKeyRecorded);
}

bool CHistoryPalette::IsEntryIDSnapsot(int32_t id)
{
    return IsEntryIndexSnapsot(FindEntryIndexByID(id));
}

void CHistoryPalette::GetEntryTitleByIndex(int32_t index, char* title, uint32_t size)
{
    ReadTitle(index, title, size);
}

void CHistoryPalette::FindEntryTitleByID(int32_t id, char* title, uint32_t size)
{
    ReadTitle(FindEntryIndexByID(id), title, size);
}

// Returns the first entry flagged as current. An empty palette skips the loop and throws as well.
int32_t CHistoryPalette::FindCurrentEntryIndex()
{
    int32_t const count = CountEntries();
    for (int32_t index = 1; index <= count; ++index)
        if (ReadBoolean(index, kKeyCurrent))
            return index;
    throw CException(kErrorHPCurrentEntryNotFound(), CException::eNormal, CEXCEPTION_LOCATION);
}

int32_t CHistoryPalette::FindCurrentEntryID()
{
    return GetEntryIDByIndex(FindCurrentEntryIndex());
}

void CHistoryPalette::FindCurrentEntryTitle(char* title, uint32_t size)
{
    ReadTitle(FindCurrentEntryIndex(), title, size);
}

// Looks up the current entry anew on each call, so it throws instead of returning false when no
// entry is current.
bool CHistoryPalette::IsEntryIndexCurrent(int32_t index)
{
    return FindCurrentEntryID() == GetEntryIDByIndex(index);
}

int32_t CHistoryPalette::GetTopEntryID()
{
    return GetEntryIDByIndex(1);
}

int32_t CHistoryPalette::GetBottomEntryID()
{
    return GetEntryIDByIndex(CountEntries());
}

// Looks at the first entry alone, which is enough because snapshots come before history states.
int32_t CHistoryPalette::GetTopSnaphotID()
{
    return ReadBoolean(1, kKeyRecorded) ? 0 : GetEntryIDByIndex(1);
}

// Skips the snapshots at the top: with two snapshots and then states, it returns the ID of entry
// 3.
int32_t CHistoryPalette::GetTopHistoryStateID()
{
    int32_t const count = CountEntries();
    for (int32_t index = 1; index <= count; ++index)
        if (ReadBoolean(index, kKeyRecorded))
            return GetEntryIDByIndex(index);
    return 0;
}

// Tries the queries the other methods depend on: the count, the current flag and the titles. The
// flag scan stops at the first current entry, but every title is read.
bool CHistoryPalette::IsAccessible()
{
    try
    {
        int32_t const count = CountEntries();
        bool current = false;
        for (int32_t index = 1; index <= count && !current; ++index)
            current = ReadBoolean(index, kKeyCurrent);
        if (!current)
            return false;
        // The titles are thrown away; what matters is whether reading one throws.
        char name[kTitleBufferSize];
        for (int32_t index = 1; index <= count; ++index)
            ReadTitle(index, name, kTitleBufferSize);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// Fetches the application's history options as a descriptor and reads one flag from it.
bool CHistoryPalette::ReadHistoryOption(uint32_t key)
{
    _ADsc* options = nullptr;
    uint32_t cls = 0;
    CPIActionDesc::GetClassData(kPIClassApplication, 'HstP', &options, &cls);
    unsigned char value = 0;
    try
    {
        // The wrapper is made with false and the descriptor is freed by hand, once on either path.
        // The wrapper lives inside the try block, so it is gone before the descriptor is freed.
        CPIActionDesc const wrapped(options, false);
        wrapped.GetBoolean(key, &value);
    }
    catch (...)
    {
        CPIActionDesc::Free(&options);
        throw;
    }
    CPIActionDesc::Free(&options);
    return value != 0;
}

bool CHistoryPalette::IsSnapshotInitial()
{
    return ReadHistoryOption('SnpI');
}

bool CHistoryPalette::IsNonLinear()
{
    return ReadHistoryOption('NnLn');
}

// Names the entry through the current-state property, so no index has to be looked up first.
void CHistoryPalette::DeleteEntry()
{
    CPIActionRef const reference(true);
    reference.PutProperty(kEntry, kKeyCurrent);
    CPIActionDesc const descriptor(true);
    descriptor.PutReference('null', reference.Get());
    CPSActionControl::Play('Dlt ', descriptor.Get(), kPIDialogSilent, nullptr);
}

// Calls the suites directly and checks their error codes instead of using the wrappers. The chain
// stops at the first nonzero code, so the event is played only with a complete descriptor.
void CHistoryPalette::StepBackward()
{
    _ADsc* descriptor = nullptr;
    _ARef* reference = nullptr;
    _ADsc* result = nullptr;
    if (CPSSuites::Required(sPSActionDescriptor).Make(&descriptor) == 0 && sPSActionReference->Make(&reference) == 0
        && sPSActionReference->PutEnumerated(reference, kEntry, kPIEnumOrdinal, 'Prvs') == 0
        && CPSSuites::Required(sPSActionDescriptor).PutReference(descriptor, 'null', reference) == 0)
        sPSActionControl->Play(&result, 'slct', descriptor, kPIDialogSilent);
    // Each pointer starts null and is tested by itself, since the chain may have stopped before it
    // was set.
    if (result != nullptr)
        CPSSuites::Required(sPSActionDescriptor).Free(result);
    if (descriptor != nullptr)
        CPSSuites::Required(sPSActionDescriptor).Free(descriptor);
    if (reference != nullptr)
        sPSActionReference->Free(reference);
}

// Columns start at 0, 4, 12, 23 and 46. For entry 7, "7" is padded to 4; "current" ends at 11 and
// is padded to 12; "snapshot" ends at 20 and is padded to 23. An absent flag leaves its column
// blank, so the name still starts at 23.
CString CHistoryPalette::FormatEntryInfo(int32_t index)
{
    char name[kTitleBufferSize] = {};
    ReadTitle(index, name, kTitleBufferSize);
    std::string line = std::to_string(index);
    PadTo(line, 4);
    if (IsEntryIndexCurrent(index))
        line += "current";
    PadTo(line, 12);
    if (IsEntryIndexSnapsot(index))
        line += "snapshot";
    PadTo(line, 23);
    line += name;
    PadTo(line, 46);
    line += std::to_string(GetEntryIDByIndex(index));
    line += '\n';
    // The diagnostic buffer holds 1024 bytes with its terminator.
    if (line.size() > 1023)
        line.resize(1023);
    return CString(line.c_str());
}

int CHistoryPalette::PrintEntryInfoToLog(int32_t index)
{
    (void)FormatEntryInfo(index);
    return 0;
}

// Each line looks up the current entry again, so the number of host queries grows faster than the
// number of entries.
int CHistoryPalette::PrintHistoryPaletteInfoToLog()
{
    int32_t const count = CountEntries();
    for (int32_t index = 1; index <= count; ++index)
        PrintEntryInfoToLog(index);
    return 0;
}

} // namespace Common::Photoshop
