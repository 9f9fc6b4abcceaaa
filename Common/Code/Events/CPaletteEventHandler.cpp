/*
 * Gives every palette notification an empty body, so that a handler overrides just those it needs
 * and an event can call its operation without asking whether it is implemented.
 */
#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

CPaletteEventHandler::~CPaletteEventHandler() = default;

void CPaletteEventHandler::OnPaletteCollapsed(GUI::CPaletteDialog&) {}
void CPaletteEventHandler::OnPaletteCreated(GUI::CPaletteDialog&) {}
void CPaletteEventHandler::OnPaletteCycled(GUI::CPaletteDialog&) {}
void CPaletteEventHandler::OnPaletteDestroyed(GUI::CPaletteDialog&) {}
void CPaletteEventHandler::OnPaletteExpanded(GUI::CPaletteDialog&) {}
void CPaletteEventHandler::OnPaletteGotFocus(GUI::CPaletteDialog&) {}
void CPaletteEventHandler::OnPaletteHidden(GUI::CPaletteDialog&) {}
// Takes the changed item besides the palette, so a handler need not search the palette for it.
void CPaletteEventHandler::OnPaletteItemChanged(GUI::CPaletteDialog&, GUI::CPaletteItem&) {}
void CPaletteEventHandler::OnPaletteLostFocus(GUI::CPaletteDialog&) {}
// An override has to repeat the int parameter, or it hides this function and is not called by the
// event.
void CPaletteEventHandler::OnPaletteMenuClicked(GUI::CPaletteDialog&, int) {}
void CPaletteEventHandler::OnPaletteMoved(GUI::CPaletteDialog&) {}
void CPaletteEventHandler::OnPaletteResized(GUI::CPaletteDialog&) {}
void CPaletteEventHandler::OnPaletteShown(GUI::CPaletteDialog&) {}
void CPaletteEventHandler::OnPaletteUpdateMenu(GUI::CPaletteDialog&) {}
void CPaletteEventHandler::OnPaletteZoomHit(GUI::CPaletteDialog&) {}

} // namespace Common::Events::Palette
