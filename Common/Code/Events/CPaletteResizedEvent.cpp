/*
 * Delivers a resize to palette event handlers and lets a waiting resize swallow a newer one for
 * the same palette.
 */
#include "Common/Code/Events/CPaletteResizedEvent.h"

#include "Common/Code/Events/CPaletteEventHandler.h"

namespace Common::Events::Palette
{

CPaletteResizedEvent::CPaletteResizedEvent(GUI::CPaletteDialog& palette) : CPaletteEvent(palette) {}

CPaletteResizedEvent::~CPaletteResizedEvent() = default;

void CPaletteResizedEvent::Dispatch(CEventHandler& handler)
{
    if (auto* const paletteHandler = dynamic_cast<CPaletteEventHandler*>(&handler))
        paletteHandler->OnPaletteResized(GetPaletteDialog());
}

// Palettes are compared by address. After true the newer event is already deleted, so the caller
// must not touch it again.
bool CPaletteResizedEvent::Merge(CEvent* newer)
{
    auto* const resize = dynamic_cast<CPaletteResizedEvent*>(newer);
    if (resize == nullptr || &resize->GetPaletteDialog() != &GetPaletteDialog())
        return false;
    delete resize;
    return true;
}

} // namespace Common::Events::Palette
