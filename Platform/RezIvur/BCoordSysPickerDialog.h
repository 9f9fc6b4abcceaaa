#pragma once

#include "Platform/RezIvur/BIdentifier.h"
#include "Platform/RezIvur/BString.h"

#include <vector>

class QWidget;

namespace RezIvur
{

class BCoordSysRepository;

// The coordinate-system picker: the data source's "GC" systems, then PROJ's EPSG geographic and
// projected systems, filtered by a search text that matches a name or a code. Runs through
// Kozavir::QtDialogs::CDialogRunner, so tests and unattended runs answer it like any dialog.
class BCoordSysPickerDialog
{
public:
    static constexpr char kDialogName[] = "coordSysPickerDialog";
    static constexpr char kSearchName[] = "coordSysSearch";
    static constexpr char kListName[] = "coordSysList";

    struct Entry
    {
        BIdentifier identifier;
        BString name;
    };

    // What the picker offers, in the order it lists them.
    static std::vector<Entry> Entries(BCoordSysRepository const& repository);
    // The row text of an entry: "name (ISSUER:code)".
    static BString RowText(Entry const& entry);

    // True and chosen set when the user accepted a row; false (chosen unchanged) when cancelled or
    // when no row was current at OK.
    static bool Choose(std::vector<Entry> const& entries, BString const& title, QWidget* parent,
                       BIdentifier& chosen);
};

} // namespace RezIvur
