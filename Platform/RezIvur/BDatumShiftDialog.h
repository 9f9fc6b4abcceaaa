#pragma once

#include "Platform/RezIvur/BTransformCandidate.h"

#include <vector>

class QWidget;

namespace RezIvur
{

// The datum-shift picker: lists the candidates of a transform build with the preselected one
// current. Runs through Kozavir::QtDialogs::CDialogRunner.
class BDatumShiftDialog
{
public:
    static constexpr char kDialogName[] = "datumShiftDialog";
    static constexpr char kListName[] = "datumShiftList";

    // The row text of a candidate: its chain's names (" + " between them, " (rev)" after a reversed
    // one), "No datum shift" for the ballpark operation, "No datum shift required" for a conversion.
    static BString RowText(BTransformCandidate const& candidate);

    // True and chosen set when the user accepted; false (chosen unchanged) when cancelled, as an
    // unattended run without a dialog runner is, at once.
    static bool Choose(std::vector<BTransformCandidate> const& candidates, QWidget* parent, int& chosen);
};

} // namespace RezIvur
