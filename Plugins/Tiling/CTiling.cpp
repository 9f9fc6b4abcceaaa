/*
 * Cuts an open document into TIFF tiles by cropping that document again and again and undoing each
 * crop. DoTiling runs the dialog, plans the grid and checks the planned files on disk before the
 * first tile is made. MakeTile then does one tile from selection to closed file, and takes its
 * crop and selection back out of the source's history. SSourceSteps says which of those two states
 * are still on the source, and RestoreSource uses it after an error. Both methods rely on
 * m_tiledDocumentID, which DoTiling sets early on.
 */
#include "Plugins/Tiling/CTiling.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CDisableHostAppMenuBar.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CQtProgress.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/GUI/CWindowFlags.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CHistoryPalette.h"
#include "Common/Code/Photoshop/CImageDesc.h"
#include "Common/Code/Photoshop/CMarqueeDesc.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/Events/CEventFactory.h"
#include "Core/Events/CTilingEvent.h"
#include "Core/Events/EPSEventID.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CErrorReport.h"
#include "Core/General/CFormatsDB.h"
#include "Plugins/Tiling/CTiles.h"
#include "Plugins/Tiling/CTilingDialog.h"
#include "Plugins/Tiling/CTilingStoppedException.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QObject>

#include <cmath>
#include <memory>

namespace ORV::Tile
{

namespace
{

using Common::CString;
using Common::Photoshop::CDocumentDesc;

// Customised frame with title and dialog border.
constexpr unsigned int kDialogWindowFlags = 0xd0;
// Has no dot; the places that build a file name add it.
constexpr char kTileExtension[] = "tif";

// One writer shared by all runs. While it is empty, WriteReferenceFile goes to the document list.
CTiling::ReferenceWriter& Writer()
{
    static CTiling::ReferenceWriter writer;
    return writer;
}

// Cuts towards zero and never rounds up: 255.9 gives 255, so a fraction of a pixel or of a tile is
// dropped.
int Truncated(float value)
{
    return static_cast<int>(std::trunc(value));
}

// A length of the remembered schemas in whole pixels.
int Pixels(CTilingDialogData const& data, int32_t from, CTilingDialogData::orientation o, float value)
{
    return Truncated(data.UnitsToUnits(ePixels, static_cast<unit>(from), o, value));
}

// The reference file written beside a tile, when the format has a file of its own.
CString ReferenceFileOf(CString const& tilePath, Common::Geo::EGeoreferenceFormat format)
{
    if (format == Common::Geo::eGeoreferenceFormatNone || format == Common::Geo::eGeoreferenceFormatUnset)
        return CString();
    // An unknown format, or one that is not a sidecar, has no file beside the tile and gives an
    // empty path, just as None does.
    Core::CFileFormatInfo const* info = Core::CFormatsDB::Get()->GetFormatByID(format);
    if (info == nullptr || !info->IsSideCar())
        return CString();
    return info->MakeFileName(tilePath, Core::eIODirectionOutput, true, CString());
}

void Abort(QString const& text)
{
    Common::CException::ErrorMsg(CString(text), Common::kProductName(), Common::CException::eNormal);
}

// The product's own exceptions carry their text as a CString; for others what() is read in the
// local 8-bit encoding.
CString CauseOf(std::exception const& error)
{
    if (auto const* own = dynamic_cast<Common::CException const*>(&error))
        return own->GetString();
    return CString(QString::fromLocal8Bit(error.what()));
}

// What the user is told when a run stops at the tile of that index: the cause, and what is on disk.
CString StoppedText(CString const& cause, long long index, long long count, CString const& folder)
{
    // The index counts from zero, so it is also the number of tiles completed before the failure:
    // index 4 of 10 reads as stopped at tile 5 of 10, with 4 written.
    return CString(QObject::tr("Tiling stopped at tile %1 of %2: %3\n%4 of the %2 tiles were written to %5.")
                       .arg(index + 1)
                       .arg(count)
                       .arg(cause)
                       .arg(index)
                       .arg(QDir::toNativeSeparators(folder)));
}

// Gives null when the factory makes nothing or an event of another type; in the latter case the
// first pointer still owns the event and destroys it. Ownership moves to the typed pointer only
// after the cast has succeeded.
template <typename Event> std::unique_ptr<Event> MakeEvent(Core::Events::EPSEventID code)
{
    std::unique_ptr<Common::Events::CEvent> made(Core::Events::CEventFactory::Create(0, nullptr, code));
    auto* typed = dynamic_cast<Event*>(made.get());
    if (typed == nullptr)
        return nullptr;
    made.release();
    return std::unique_ptr<Event>(typed);
}

} // namespace

void CTiling::SetReferenceWriter(ReferenceWriter writer)
{
    Writer() = std::move(writer);
}

void CTiling::WriteReferenceFile(Core::Events::CTilingEvent const& event)
{
    if (Writer())
        Writer()(event);
    else
        Core::CDocumentList::Get()->OnTiling(event);
}

// The base of the tile names: the file name up to its first dot, so "Map.v2.tif" gives "Map". A
// document without a file on disk uses its window title. The result can be empty, which DoTiling
// checks before it opens the dialog.
CString CTiling::GetDocumentTitle(int documentID)
{
    CString title;
    CString const path = CDocumentDesc::GetDocumentPathByID(documentID);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        title = CString(Common::Utilities::CFilePathUtils::GetFileName(path).section(QLatin1Char('.'), 0, 0));
    else
        title = CDocumentDesc::GetDocumentTitleByID(documentID);
    // One file's name: no separator can take a tile out of the chosen folder.
    title.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return Common::Utilities::CFilePathUtils::GetValidFileName(title);
}

// Compares cleaned path text, so "/out/a/../x.tif" counts as inside "/out". The file must lie
// directly in the folder; one in a subfolder does not pass.
bool CTiling::IsInsideFolder(CString const& path, CString const& folder)
{
    return QDir::cleanPath(QFileInfo(path).path()) == QDir::cleanPath(folder);
}

CTileDocument CTiling::PlanTile(CString const& title, CDestinationSchema const& destination, CTiles const& tiles,
                                int row, int column, int across)
{
    // Tiles are numbered row by row from 1. With 4 across, row 1 and column 2 give 1 * 4 + 2 + 1 =
    // 7, so the name ends in "_7", or in "_2_3" with separate row and column numbers. The product
    // is taken in 64 bits so that a large grid does not overflow.
    long long const number = static_cast<long long>(row) * across + column + 1;
    QString const suffix = destination.m_naming == CDestinationSchema::kSeparateRowColumnNumbers
                               ? QStringLiteral("%1_%2").arg(row + 1).arg(column + 1)
                               : QString::number(number);
    CString const name(title + QStringLiteral("_") + suffix);
    CString const path(destination.m_path + QStringLiteral("/") + name + QStringLiteral(".") +
                       QLatin1String(kTileExtension));
    // The document ID stays 0 until MakeTile has made the duplicate.
    CTileDocument tile(path, tiles.GetTile(row, column), name, 0);
    tile.m_referenceFilePath = ReferenceFileOf(path, destination.m_referenceFormat);
    return tile;
}

// Whether the format has a side file is found by asking for the one of a made-up tile name. Ten
// tiles make 20 files with a side file and 10 without.
long long CTiling::FileCount(long long tiles, CDestinationSchema const& destination)
{
    bool const sideFile = !ReferenceFileOf(CString(QStringLiteral("tile.") + QLatin1String(kTileExtension)),
                                           destination.m_referenceFormat)
                               .isEmpty();
    return tiles * (sideFile ? 2 : 1);
}

bool CTiling::ConfirmLargeRun(long long files, long long tiles, CString const& folder)
{
    // A run of exactly kFilesWithoutAsking files still starts without the question.
    if (files <= kFilesWithoutAsking)
        return true;
    try
    {
        CDisableHostAppMenuBar const menuBar;
        Common::GUI::CParentWindow const parent;
        QString const text =
            QObject::tr("This tiling writes %L1 files (%L2 tiles) to %3, more than the %L4 files a run writes "
                        "without asking. Do you want to write them all?")
                .arg(files)
                .arg(tiles)
                .arg(QDir::toNativeSeparators(folder))
                .arg(kFilesWithoutAsking);
        using Box = Common::GUI::CMessageBox;
        return Box::warning(&parent, Common::kProductName(), CString(text), Box::Yes,
                            Box::No | Box::Default | Box::Escape) == Box::Yes;
    }
    catch (...)
    {
        // A question that could not be shown counts as No, so a large run does not start
        // unconfirmed.
        Core::CErrorReport::ShowCurrent(false);
        return false;
    }
}

// Returns 0 when the run is finished and kCancelled when the user or a check ended it. A failure
// while a tile is being made leaves as an exception, once the source has been restored. Tiles
// completed before a cancel or a failure stay on disk.
int CTiling::DoTiling(long documentID)
{
    int const id = static_cast<int>(documentID);
    CString const title = GetDocumentTitle(id);
    m_tiledDocumentID = id;
    int32_t width = 0;
    int32_t height = 0;
    Common::Photoshop::CImageDesc::GetCanvasGeometryByID(id, static_cast<int32_t*>(nullptr), &width, &height);

    if (title.isEmpty())
    {
        Abort(QObject::tr("The document's title leaves no name for the tile files. Tiling is aborted."));
        return kCancelled;
    }
    CTilingDialogData data(id, width, height);
    if (RunTilingDialog(data) != 0)
        return kCancelled;

    // The dialog's settings are held in static members, so these are read only after it has been
    // accepted.
    CTilingDialogData::STilingSchema const& schema = CTilingDialogData::s_tilingSchema;
    CTilingDialogData::SMarginSchema const& margins = CTilingDialogData::s_marginSchema;
    int const across = Truncated(schema.m_horTiles);
    int const down = Truncated(schema.m_vertTiles);
    // Tile sizes and margins may be in other units, so they are converted to whole pixels here;
    // the grid works in pixels alone.
    CTilesData const tilesData{
        width,
        height,
        across,
        down,
        Pixels(data, schema.m_unit, CTilingDialogData::eHorizontal, schema.m_tileWidth),
        Pixels(data, schema.m_unit, CTilingDialogData::eVertical, schema.m_tileHeight),
        Pixels(data, margins.m_unit, CTilingDialogData::eHorizontal, margins.m_horMargin),
        Pixels(data, margins.m_unit, CTilingDialogData::eVertical, margins.m_vertMargin)};
    CDestinationSchema const destination = CTilingDialogData::s_destinationSchema;
    CTiles tiles(tilesData);
    if (schema.m_schema == CTilingDialogData::kByTilesNumber)
        tiles.CalculateTilesByTilesNumber();
    else
        tiles.CalculateTilesByTilesSize();

    // The count is 0 when either number of tiles is below one. Neither loop then calls plan, which
    // keeps its division by across from meeting a zero.
    long long const count = static_cast<long long>(tiles.GetTileCount());
    if (!ConfirmLargeRun(FileCount(count, destination), count, destination.m_path))
        return kCancelled;
    // Tiles are planned one at a time, for the checks and again for the run, so that nothing kept
    // grows with their number.
    auto const plan = [&](long long index)
    {
        // Undoes the row-by-row numbering: with 4 across, index 6 is row 1, column 2.
        return PlanTile(title, destination, tiles, static_cast<int>(index / across), static_cast<int>(index % across),
                        across);
    };

    Common::GUI::CParentWindow const parent;
    Common::GUI::CQtProgress progress(&parent, false);
    progress.Start(CString(QObject::tr("Gathering tiling information")), static_cast<long>(count),
                   Common::GUI::eAutomaticTask);
    bool outside = false;
    bool existing = false;
    bool readOnly = false;
    // Ends at the first tile outside the folder, since that alone aborts the run. Existing and
    // read-only files are gathered over the whole grid, so the user is asked once and not tile by
    // tile.
    for (long long index = 0; index < count && !outside; ++index)
    {
        CTileDocument const tile = plan(index);
        // Nothing is removed or written outside the chosen folder.
        outside = !IsInsideFolder(tile.m_tilePath, destination.m_path) ||
                  (!tile.m_referenceFilePath.isEmpty() && !IsInsideFolder(tile.m_referenceFilePath, destination.m_path));
        if (!outside && tile.IsExists())
        {
            existing = true;
            readOnly = readOnly || tile.IsReadOnly();
        }
    }
    progress.SetCurrentProgress(static_cast<long>(count));
    // The gathering task is closed before a message box may appear; the tiling itself starts a
    // task of its own.
    progress.End();

    if (outside)
    {
        Abort(QObject::tr("A tile file would lie outside the chosen folder. Tiling is aborted."));
        return kCancelled;
    }
    // Any answer but YesAll cancels, including the No that ReplaceFileWarning returns when its box
    // fails.
    if (existing && ReplaceFileWarning() != Common::GUI::CMessageBox::YesAll)
        return kCancelled;
    // Comes after the consent to replace, because consent does not help with a file that cannot be
    // written. Nothing has been changed on disk at this point.
    if (readOnly)
    {
        ReadOnlyFileWarning();
        return kCancelled;
    }

    progress.Start(CString(QObject::tr("Tiling")), static_cast<long>(count), Common::GUI::eAutomaticTask);
    for (long long index = 0; index < count; ++index)
    {
        CTileDocument tile = plan(index);
        // An old tile's files go only once its new TIFF is in place: a run that stops keeps every
        // old tile it has not replaced.
        tile.NoteOldFiles();
        // Fresh for each tile, so that an error undoes only what this tile did to the source.
        SSourceSteps steps;
        try
        {
            MakeTile(tile, static_cast<int>(index), destination, steps);
        }
        catch (Common::Photoshop::CPSException const& error)
        {
            // The source is restored before anything is reported or returned. This handler has to
            // stand ahead of the one for std::exception, as it keeps the error code and tells a
            // cancel from a failure.
            RestoreSource(steps);
            progress.End();
            // Code 0 and a user's cancel end the run quietly, without the text on how many tiles
            // were written.
            if (error.GetErrorCode() == 0 || error.IsCancel())
                return kCancelled;
            throw CTilingStoppedException(error.GetErrorCode(),
                                          StoppedText(error.GetString(), index, count, destination.m_path),
                                          CEXCEPTION_LOCATION);
        }
        catch (std::exception const& error)
        {
            RestoreSource(steps);
            progress.End();
            throw Common::CException(StoppedText(CauseOf(error), index, count, destination.m_path),
                                     Common::CException::eNormal, CEXCEPTION_LOCATION);
        }
        catch (...)
        {
            // An exception of unknown type has no text to quote, so it goes on unchanged once the
            // source is restored.
            RestoreSource(steps);
            throw;
        }
        // Update, not only the task's value: the dialog and the log follow tile by tile.
        progress.Update(static_cast<long>(index + 1), -1);
    }
    progress.End();
    return 0;
}

// Leaves the source as it found it when it succeeds. When it throws, steps tells the caller which
// states are left for RestoreSource to remove, so a flag has to follow its action directly. The
// duplicate is current from its creation until it is closed; the calls in between that name no
// document depend on this.
void CTiling::MakeTile(CTileDocument& tile, int index, CDestinationSchema const& destination,
                       SSourceSteps& steps)
{
    using Common::Photoshop::CImageDesc;
    using Common::Photoshop::CMarqueeDesc;
    VRect const& rect = tile.m_tileRect;
    CMarqueeDesc::ResetMarquee();
    // The tile's rectangle is inclusive while the marquee takes the edges past the last pixel:
    // columns 0 to 255 are passed as 0 and 256, which is 256 pixels.
    CMarqueeDesc::SetRectangularMarquee(rect.left, rect.top, rect.right + 1, rect.bottom + 1, 0);
    steps.selected = true;
    CImageDesc::CropImage();
    steps.cropped = true;
    CImageDesc::DuplicateImage(tile.m_tileName.toUtf8().constData());
    // Read now because the ID is needed again after the duplicate has been closed.
    tile.m_tileDocumentID = CDocumentDesc::GetCurrentDocumentID();
    // The editor's save replaces an old TIFF only with a whole new one; the old one's side files
    // go with it, before the document list looks beside the new one.
    CDocumentDesc::SaveAsTif(tile.m_tilePath);
    // Must also stay ahead of WriteReferenceFile: an old reference file noted for this tile has
    // the same name as the new one, which would be deleted in its place.
    tile.RemoveOldFiles();

    // The document list learns of the duplicate (now with its file); an event that requires a
    // result is handled at once and stays ours, any other is the queue's.
    if (std::unique_ptr<Common::Events::CEvent> created =
            MakeEvent<Common::Events::CEvent>(Core::Events::eNewDocumentEvent))
    {
        if (created->RequiresResult())
            Common::Events::CEventDispatcher::PostEvent(created.get());
        else
            Common::Events::CEventDispatcher::PostEvent(created.release());
    }
    std::unique_ptr<Core::Events::CTilingEvent> tiling =
        MakeEvent<Core::Events::CTilingEvent>(Core::Events::eTilingEvent);
    // The reference file must be written even when the factory gives no event of this type, so a
    // plain one takes its place.
    if (tiling == nullptr)
        tiling = std::make_unique<Core::Events::CTilingEvent>();
    tiling->tileDocumentID = CDocumentDesc::GetCurrentDocumentID();
    tiling->sourceDocumentID = m_tiledDocumentID;
    // The rectangle is passed on as planned: inclusive, with the margins, in the source's pixels.
    tiling->top = rect.top;
    tiling->left = rect.left;
    tiling->bottom = rect.bottom;
    tiling->right = rect.right;
    tiling->tileIndex = index;
    tiling->referenceFormat = destination.m_referenceFormat;
    // Runs while the duplicate is still open and current, before the close below.
    WriteReferenceFile(*tiling);

    CDocumentDesc::CloseDocument();
    // The list is told by ID and path, as the document itself is gone by now.
    if (Core::CDocumentList::Exists())
        Core::CDocumentList::Get()->OnDocumentClosed(tile.m_tileDocumentID, tile.m_tilePath, CString("TIFF"),
                                                     false);

    // The newest state goes first: the crop, then the selection.
    CDocumentDesc::SetDocumentCurrent(m_tiledDocumentID);
    // Each flag is cleared right after its deletion. If the second deletion throws, RestoreSource
    // then removes one state and not two.
    Common::Photoshop::CHistoryPalette::DeleteEntry();
    steps.cropped = false;
    Common::Photoshop::CHistoryPalette::DeleteEntry();
    steps.selected = false;
}

// Makes the source current first, because the deletions act on the current document and an error
// may have left the duplicate in front. With neither flag set nothing is deleted. It must not
// throw, since it runs inside the handlers of DoTiling.
void CTiling::RestoreSource(SSourceSteps const& steps) noexcept
{
    try
    {
        CDocumentDesc::SetDocumentCurrent(m_tiledDocumentID);
        for (int state = (steps.selected ? 1 : 0) + (steps.cropped ? 1 : 0); state > 0; --state)
            Common::Photoshop::CHistoryPalette::DeleteEntry();
    }
    catch (...)
    {
        // The error that led here is the one to report.
    }
}

int CTiling::RunTilingDialog(CTilingDialogData& data)
{
    try
    {
        CDisableHostAppMenuBar const menuBar;
        Common::GUI::CParentWindow const parent;
        CTilingDialog dialog(data, &parent, nullptr, true,
                             Common::GUI::CWindowFlags::ToQt(kDialogWindowFlags));
        int const result = Common::GUI::CResponder::Get().Exec(dialog);
        // An accepted dialog that reports a failure of its own counts as cancelled, so DoTiling
        // goes on only with settings that were completed.
        return result == QDialog::Accepted && !dialog.Failed() ? 0 : kCancelled;
    }
    catch (...)
    {
        Core::CErrorReport::ShowCurrent(false);
        return kCancelled;
    }
}

int CTiling::ReplaceFileWarning()
{
    try
    {
        CDisableHostAppMenuBar const menuBar;
        Common::GUI::CParentWindow const parent;
        return Common::GUI::CMessageBox::warning(
            &parent, Common::kProductName(),
            QObject::tr("One or more files already exists. Would you like to replace the existing file(s)?"),
            Common::GUI::CMessageBox::YesAll, Common::GUI::CMessageBox::Cancel);
    }
    catch (...)
    {
        Core::CErrorReport::ShowCurrent(false);
        // Not YesAll, so existing files are kept when the question could not be shown.
        return Common::GUI::CMessageBox::No;
    }
}

// Only informs; DoTiling cancels the run afterwards whether or not the box could be shown.
void CTiling::ReadOnlyFileWarning()
{
    try
    {
        CDisableHostAppMenuBar const menuBar;
        Common::GUI::CParentWindow const parent;
        Common::GUI::CMessageBox::warning(&parent, Common::kProductName(),
                                          QObject::tr("One or more files are read only. Tiling is aborted."),
                                          Common::GUI::CMessageBox::Ok);
    }
    catch (...)
    {
        Core::CErrorReport::ShowCurrent(false);
    }
}

} // namespace ORV::Tile
