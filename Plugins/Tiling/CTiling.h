#pragma once

#include "Common/Code/General/CString.h"
#include "Plugins/Tiling/CDestinationSchema.h"
#include "Plugins/Tiling/CTileDocument.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ORV::Core::Events
{
class CTilingEvent;
}

namespace ORV::Tile
{

class CTiles;
class CTilingDialogData;

// The tiling run: the Tile dialog, then one TIFF per tile of the grid in the chosen folder, each
// with its reference file, made through the editor (select the tile in the source, crop, duplicate,
// save, close, and take the selection and the crop back). The source ends as it was, also when a
// tile fails, and nothing is written beside it. The boxes run with the editor's menu bar held modal, over the editor's window.
class CTiling
{
public:
    CTiling() = delete;

    // What writes a tile's reference file; the document list unless a test puts another in.
    using ReferenceWriter = std::function<void(Core::Events::CTilingEvent const&)>;

    // 0 when the run completed; -128 when the user cancelled, the run stopped on existing or
    // read-only files or on a cancel inside the editor, or the title gives no file name. Another
    // editor error in a tile's steps is thrown as CTilingStoppedException with its code, any other
    // error as a CException; the text of either names the cause, the tile, and how many tiles were
    // written where. An old tile file is replaced only by a whole new tile.
    static int DoTiling(long documentID);

    // The base of the tile names: the document's file name up to its first dot, or the editor's
    // title of a document never saved; cleaned to a name of one file, empty when none is left.
    static Common::CString GetDocumentTitle(int documentID);
    // The name, path and rectangle of the tile at row and column of a grid `across` tiles wide.
    static CTileDocument PlanTile(Common::CString const& title, CDestinationSchema const& destination,
                                  CTiles const& tiles, int row, int column, int across);
    // The files a run of that many tiles writes: each TIFF, and its reference file when the format
    // has a file of its own.
    static long long FileCount(long long tiles, CDestinationSchema const& destination);
    // Runs writing more files than this ask first.
    static constexpr long long kFilesWithoutAsking = 10000;
    // True without asking up to kFilesWithoutAsking files; past it, true when the user answers Yes
    // to a box that says how many files and tiles the run writes where.
    static bool ConfirmLargeRun(long long files, long long tiles, Common::CString const& folder);

    static void SetReferenceWriter(ReferenceWriter writer);

    // The editor's code of a cancelled run.
    static constexpr int kCancelled = -128;

    // 0 when the dialog was accepted. Any other end gives -128: the user's cancel, and also an
    // error inside the dialog, which is shown first, so that no tiling follows from schemas the
    // user never confirmed.
    static int RunTilingDialog(CTilingDialogData& data);
    // The code of the pressed button (8 Yes to All, 2 Cancel); 4 when an error prevented the box.
    static int ReplaceFileWarning();
    static void ReadOnlyFileWarning();

    // The host document ID of the document tiled last; 0 before the first run.
    static inline int32_t m_tiledDocumentID = 0;

private:
    // What of a tile's steps has been done to the source, so that exactly that is taken back.
    struct SSourceSteps
    {
        bool selected = false;
        bool cropped = false;
    };

    static void MakeTile(CTileDocument& tile, int index, CDestinationSchema const& destination,
                         SSourceSteps& steps);
    // The source current again, without this tile's selection and crop; never throws.
    static void RestoreSource(SSourceSteps const& steps) noexcept;
    static void WriteReferenceFile(Core::Events::CTilingEvent const& event);
    static bool IsInsideFolder(Common::CString const& path, Common::CString const& folder);
};

} // namespace ORV::Tile
