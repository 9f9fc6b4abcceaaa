#pragma once

#include "Common/Code/General/CString.h"

#include <cstdint>

namespace ORV::Core
{

class CDocument;

// The commands of the main palette's menu; for now the About box.
class CMenuLauncher
{
public:
    // Shows the About box modally.
    static void OnOpenAboutDialog();
    static Common::CString AboutText();

    // Mosaic: the dialog, then the run inside one History state "Mosaic" on the current document,
    // which is remembered when the run succeeded; always -128. Errors are shown, not thrown.
    static int32_t OnOpenMosiacDialog();
    // The run inside the History state: 0, or the code of the error it showed.
    static int32_t MosiacSuspendHistoryCallback(void* data);
    // Once the remembered document is current again: the mosaic event, which moves its
    // georeference by the run's north-west offset; the document is then forgotten.
    static void UpdateHPMosaic();
    static inline CDocument* m_MosaicDocument = nullptr;
};

} // namespace ORV::Core
