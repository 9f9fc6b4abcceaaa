/*
 * Answers what a palette pick runs from two stores keyed by the pick's id: a table of rows, and a
 * map of request makers that starts empty and is filled by RegisterCommand. An eCommand row has a
 * null operation in the table, so its work has to come from FindCommand; the other rows point
 * straight at a launcher function. Both stores are built on first use, so registering works
 * however early it happens.
 */
#include "Plugins/General/CPalettePicks.h"

#include "Plugins/General/CMenuLauncher.h"

#include <QObject>

#include <array>
#include <map>

namespace ORV
{

namespace
{

using Core::CMenuLauncher;
using EKind = CPalettePicks::EKind;

// Returned by mutable reference because RegisterOperation rewrites rows in place. The 16 has to
// follow the row count: a seventeenth row would not compile, while a removed one would leave a
// zeroed row that Find(0) returns.
std::array<CPalettePicks::SPick, 16>& Table()
{
    static std::array<CPalettePicks::SPick, 16> s_table{{
        {'HllA', "Specify Reference File", EKind::eCommand, nullptr},
        {'HllB', "Export Reference File", EKind::eGuardedOperation, &CMenuLauncher::OnOpenExportReferenceFileDialog},
        {'HllC', "Convert to GeoTIFF", EKind::eCommand, nullptr},
        {'HllD', "Specify Coordinate System", EKind::eCommand, nullptr},
        {'HllE', "Export Coordinate System", EKind::eGuardedOperation, &CMenuLauncher::OnOpenExportCoordinateSystemDialog},
        {'HllF', "Load Geodetic Data Source", EKind::eGuardedOperation, &CMenuLauncher::OpenDataSourceLoadDialog},
        {'HllG', "Edit Geodetic Data Source", EKind::eGuardedOperation, &CMenuLauncher::OnOpenEditGeodeticDatasourceDialog},
        {'HllH', "Import Coordinate System", EKind::eGuardedOperation, &CMenuLauncher::OnOpenImportCoordinateSystemDialog},
        {'HllI', "Preferences", EKind::eGuardedOperation, &CMenuLauncher::OnOpenPreferencesDialog},
        {'HllL', "GeoCrop", EKind::eCommand, nullptr},
        {'HllM', "Georeference", EKind::eOperation, &CMenuLauncher::OnOpenGCPDialog},
        {'HllN', "Transform", EKind::eCommand, nullptr},
        {'HllO', "Mosaic", EKind::eOperation, &CMenuLauncher::OnOpenMosiacDialog},
        {'HllP', "Tile", EKind::eGuardedOperation, &CMenuLauncher::OnTiling},
        {'HllR', "Coordinate System Details", EKind::eGuardedOperation, &CMenuLauncher::OnOpenCoordinateSystemInfoDialog},
        {'HllS', "Ask a Question", EKind::eGuardedOperation, &CMenuLauncher::OnAskQuestion},
    }};
    return s_table;
}

std::map<unsigned long, CPalettePicks::CommandRequest>& Commands()
{
    static std::map<unsigned long, CPalettePicks::CommandRequest> s_commands;
    return s_commands;
}

CPalettePicks::SPick* FindRow(unsigned long id)
{
    for (CPalettePicks::SPick& pick : Table())
        if (pick.id == id)
            return &pick;
    return nullptr;
}

} // namespace

CPalettePicks::SPick const* CPalettePicks::Find(unsigned long id)
{
    return FindRow(id);
}

CPalettePicks::CommandRequest const* CPalettePicks::FindCommand(unsigned long id)
{
    auto const found = Commands().find(id);
    // An id registered with an empty function counts as absent, since calling an empty
    // std::function throws.
    return found != Commands().end() && found->second ? &found->second : nullptr;
}

void CPalettePicks::RegisterCommand(unsigned long id, CommandRequest request)
{
    // A second registration for the same id replaces the first.
    Commands()[id] = std::move(request);
}

void CPalettePicks::RegisterOperation(unsigned long id, Operation operation)
{
    // An unknown id is ignored, and the row's kind stays as it was.
    if (SPick* const row = FindRow(id))
        row->operation = operation;
}

Common::CString CPalettePicks::UnavailableText(char const* name)
{
    return Common::CString(QObject::tr("The command %1 is not available.").arg(QObject::tr(name)));
}

} // namespace ORV
