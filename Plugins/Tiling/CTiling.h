#pragma once

#include <cstdint>

namespace ORV::Tile
{

class CTilingDialogData;

// The tiling run's boxes: the Tile dialog and the questions about tile files already there. Each
// runs with the editor's menu bar held modal, over the editor's window.
class CTiling
{
public:
    CTiling() = delete;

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
};

} // namespace ORV::Tile
