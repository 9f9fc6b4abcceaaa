#pragma once

namespace Host
{

class CHostEngine;

// The Edit menu's events on the active document: 'copy' the selected pixels of the target layer or
// alpha channel to the editor's clipboard, 'past' them as a new layer or into the targeted alpha
// channel (as grey values over what it holds), 'undo' the last step, and 'Fl  ' of a targeted
// alpha channel (its selected pixels take the fill's grey value).
class CEditEvents
{
public:
    CEditEvents() = delete;

    // After the document and layer events: the fill of a channel goes before the layers' fill.
    static void Register(CHostEngine& engine);
};

} // namespace Host
