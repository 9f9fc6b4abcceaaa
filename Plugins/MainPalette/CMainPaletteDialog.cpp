#include "Plugins/MainPalette/CMainPaletteDialog.h"

namespace ORV::MainPalette
{

CMainPaletteDialog::CMainPaletteDialog() = default;

CMainPaletteDialog::~CMainPaletteDialog() = default;

} // namespace ORV::MainPalette
