#pragma once

#include "Common/Code/General/CString.h"

#include <cstddef>
#include <cstdint>

namespace Common::Photoshop
{

// "[Internal Error]: current History Palette entry can not be found."
CString const& kErrorHPCurrentEntryNotFound();

// Reads and drives the editor's History palette: entries of class 'HstS' by 1-based index (snapshots
// at the top) or by ID 'Idnt'. Host errors surface as CPSException, a missing key as
// CExceptionDescriptorHasNoKey; only IsAccessible and StepBackward catch anything.
//
// Names are read into the caller's buffer with a limit that includes the terminator: every title
// call takes the buffer's size (the array forms take it from the array), and a size of 0 is refused
// before anything is read.
class CHistoryPalette
{
public:
    // The size of the name buffers the system passes.
    static constexpr uint32_t kTitleBufferSize = 256;

    static int32_t CountEntries();
    static int32_t GetEntryIDByIndex(int32_t index);
    static int32_t FindEntryIndexByID(int32_t id);
    static bool IsThereEntryID(int32_t id);
    static bool IsEntryIndexSnapsot(int32_t index);
    static bool IsEntryIDSnapsot(int32_t id);

    static void GetEntryTitleByIndex(int32_t index, char* title, uint32_t size);
    template <std::size_t N> static void GetEntryTitleByIndex(int32_t index, char (&title)[N])
    {
        GetEntryTitleByIndex(index, title, static_cast<uint32_t>(N));
    }
    static void FindEntryTitleByID(int32_t id, char* title, uint32_t size);

    // Throws CException with kErrorHPCurrentEntryNotFound when no entry is current.
    static int32_t FindCurrentEntryIndex();
    static int32_t FindCurrentEntryID();
    static void FindCurrentEntryTitle(char* title, uint32_t size);
    template <std::size_t N> static void FindCurrentEntryTitle(char (&title)[N])
    {
        FindCurrentEntryTitle(title, static_cast<uint32_t>(N));
    }
    static bool IsEntryIndexCurrent(int32_t index);

    static int32_t GetTopEntryID();
    static int32_t GetBottomEntryID();
    // 0 when the top entry is a history state.
    static int32_t GetTopSnaphotID();
    // 0 when every entry is a snapshot or the palette is empty.
    static int32_t GetTopHistoryStateID();

    // Never throws: false when any query of the palette fails or no entry is current.
    static bool IsAccessible();
    static bool IsSnapshotInitial();
    static bool IsNonLinear();

    // Deletes the current history state; a refusal throws CPSException.
    static void DeleteEntry();
    // Steps back one state; a failure is silent.
    static void StepBackward();

    // The diagnostic line of one entry (index, "current", "snapshot", name, ID in their columns).
    static CString FormatEntryInfo(int32_t index);
    static int PrintEntryInfoToLog(int32_t index);
    static int PrintHistoryPaletteInfoToLog();

private:
    static bool ReadBoolean(int32_t index, uint32_t key);
    static int32_t ReadInteger(int32_t index, uint32_t key);
    static void ReadTitle(int32_t index, char* title, uint32_t size);
    static bool ReadHistoryOption(uint32_t key);
};

} // namespace Common::Photoshop
