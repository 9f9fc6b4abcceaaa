/*
 * Runs the mosaic in three steps that share the recorded target and source IDs: RunDialog records
 * them, CheckCanvasSize refuses a mosaic that is too large, and DoMosaicing changes the target.
 * The last two both get their positions from PlaceSource, so the size that is checked is the size
 * that is made. Many of the editor's calls act on the current document and its selected layers, so
 * the order in which documents are made current and layers are selected matters throughout.
 */
#include "Plugins/Mosaic/CMosaicingFilter.h"

#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CQtProgress.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/GUI/CWindowFlags.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionDocumentNotFound.h"
#include "Common/Code/Photoshop/CBackgroundLayerDesc.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CGroupLayerDesc.h"
#include "Common/Code/Photoshop/CImageDesc.h"
#include "Common/Code/Photoshop/CLayerDesc.h"
#include "Common/Code/Photoshop/CLayerGeometryDesc.h"
#include "Common/Code/Photoshop/CLayerPropertyDesc.h"
#include "Common/Code/Utilities/RegistryStubs.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Plugins/Mosaic/CMosaicingDialog.h"

#include <QDialog>
#include <QObject>

#include <algorithm>
#include <cmath>

namespace ORV::Mosaic
{

namespace
{

using Common::CVertex;
using Common::Photoshop::CDocumentDesc;
using Common::Photoshop::CLayerDesc;

// Customised frame with a normal border and a title bar.
constexpr unsigned int kDialogWindowFlags = 0x10 | 0x20 | 0x80;
constexpr int kDefaultToleranceSetting = 5;
constexpr double kDefaultTolerance = 1e-5;
constexpr int kMaximumToleranceSetting = 17;

// Built on the first call rather than at program start, so that the translation is looked up when
// the run needs it.
Common::CString const& kProgressMessage()
{
    static Common::CString const text(QObject::tr("Mosaicking Images..."));
    return text;
}

// The nearest whole pixel, halves away from zero.
CVertex<double> Rounded(CVertex<double> const& page)
{
    return CVertex<double>(std::round(page.GetX()), std::round(page.GetY()));
}

// Turns an ID that no longer belongs to a document into an exception, so the callers can use the
// result without a null test.
Core::CDocument& FindDocument(int32_t id)
{
    Core::CDocument* const document = Core::CDocumentList::Get()->FindDocument(id);
    if (document == nullptr)
        throw Common::CExceptionDocumentNotFound(Common::CString(__FILE__), __LINE__);
    return *document;
}

void SelectTopmostLayer()
{
    // The count serves as the index of the top layer. It is read anew on each call, since each
    // source adds layers to the target.
    CLayerDesc::SelectLayerByIndex(CLayerDesc::GetLayersCount());
}

} // namespace

CMosaicingFilter::CMosaicingFilter() : m_nwOffset(0.0, 0.0) {}

CMosaicingFilter::~CMosaicingFilter() = default;

double CMosaicingFilter::ToleranceOfSetting(int setting)
{
    // The default setting returns the literal 1e-5 rather than a product of five rounded factors.
    // Zero, negative settings and those above 17 fall back to it too.
    if (setting == kDefaultToleranceSetting || setting < 1 || setting > kMaximumToleranceSetting)
        return kDefaultTolerance;
    double tolerance = 1.0;
    // A setting of 3 multiplies 1.0 by 0.1 three times, which gives about 0.001.
    for (int step = 0; step < setting; ++step)
        tolerance *= 0.1;
    return tolerance;
}

double CMosaicingFilter::GetTolerance() const
{
    return ToleranceOfSetting(Common::TestRegistryValue(
        Common::CString("DebugSettings"), Common::CString("MosaicTolerance"), kDefaultToleranceSetting));
}

void CMosaicingFilter::RunDialog()
{
    m_status = 0;
    Common::GUI::CParentWindow const parent;
    CMosaicingDialog dialog(&parent, nullptr, true, Common::GUI::CWindowFlags::ToQt(kDialogWindowFlags));
    if (Common::GUI::CResponder::Get().Exec(dialog) == QDialog::Accepted)
    {
        // Without a target the ID is recorded as 0. Only IDs are kept, as the dialog is gone when
        // the run starts, and they are looked up again at each use.
        m_targetDocumentID = dialog.GetTarget() != nullptr ? dialog.GetTarget()->GetID() : 0;
        m_selectedDocumentIDs = dialog.GetSelection();
        return;
    }
    m_status = kCancelled;
}

void CMosaicingFilter::PlaceSource(int32_t sourceID, CVertex<double>& nw, CVertex<double>& se) const
{
    Core::CDocument const& source = FindDocument(sourceID);
    // Both corners are worked out from this one geometry. They go from the source's pixels to
    // world coordinates and from there into the target's pixel grid, so the target must have a
    // georeference.
    Common::Photoshop::CDocumentGeometry const geometry = source.GetGeometry();
    CVertex<double> const worldNW = source.GetCornerCoordinates(Common::Photoshop::eTopLeft, &geometry);
    CVertex<double> const worldSE = source.GetCornerCoordinates(Common::Photoshop::eBottomRight, &geometry);
    // One rounding for the moves, the canvas and the offset alike.
    Core::Geo::CGeoreferenceInfo const& georeference = *FindDocument(m_targetDocumentID).GetGeoreference();
    nw = Rounded(georeference.World2Page(worldNW));
    se = Rounded(georeference.World2Page(worldSE));
}

void CMosaicingFilter::CheckCanvasSize() const
{
    Common::Photoshop::CDocumentGeometry const geometry = FindDocument(m_targetDocumentID).GetGeometry();
    // The bounds are pixel positions and include the last pixel: a target 1000 pixels wide starts
    // with 0 and 999. As they start from the target itself, they can only widen.
    double left = 0.0;
    double top = 0.0;
    double right = geometry.width - 1.0;
    double bottom = geometry.height - 1.0;
    for (int32_t const sourceID : m_selectedDocumentIDs)
    {
        CVertex<double> nw(0.0, 0.0);
        CVertex<double> se(0.0, 0.0);
        PlaceSource(sourceID, nw, se);
        // A corner that is not a number makes the size one too.
        left = std::isnan(nw.GetX()) ? nw.GetX() : std::min(left, nw.GetX());
        // Each side is tested before the comparison because std::min and std::max would keep the
        // old bound when given a value that is not a number, and the bad corner would go
        // unnoticed.
        top = std::isnan(nw.GetY()) ? nw.GetY() : std::min(top, nw.GetY());
        right = std::isnan(se.GetX()) ? se.GetX() : std::max(right, se.GetX());
        bottom = std::isnan(se.GetY()) ? se.GetY() : std::max(bottom, se.GetY());
        // Once a bound is not a number, later sources could replace it with a good value, so the
        // loop ends here.
        if (std::isnan(left + top + right + bottom))
            break;
    }
    // The 1 counts the last pixel: a left of -200 and a right of 1499 need 1700 pixels.
    double const width = right - left + 1.0;
    double const height = bottom - top + 1.0;
    // Written as a test for what fits, so that a size that is not a number fails both comparisons
    // and reaches the exception as well.
    if (width <= kLargestSide && height <= kLargestSide)
        return;
    QString const text =
        QObject::tr("The mosaic would need a canvas of %1 x %2 pixels, and the editor's documents are at most "
                    "%3 pixels wide and high. The documents lie too far apart to be mosaicked; nothing was "
                    "changed.")
            .arg(QString::number(width, 'g', 10), QString::number(height, 'g', 10),
                 QString::number(kLargestSide, 'f', 0));
    throw Common::CException(Common::CString(text), Common::CException::eNormal, Common::CString(__FILE__),
                             __LINE__);
}

void CMosaicingFilter::DoMosaicing()
{
    Common::Photoshop::CDocumentGeometry const geometry = FindDocument(m_targetDocumentID).GetGeometry();
    // The corners start at the target's own, and MosaicDocument widens them source by source. The
    // canvas is changed once, after the last source, so the target's pixel grid stays put while
    // the layers are placed.
    CVertex<double> minimum(0.0, 0.0);
    CVertex<double> maximum(geometry.width - 1.0, geometry.height - 1.0);

    Common::GUI::CParentWindow const parent;
    Common::GUI::CQtProgress progress(&parent, false);
    progress.Start(kProgressMessage(), static_cast<long>(m_selectedDocumentIDs.size()),
                   Common::GUI::eAutomaticTask);
    progress.SetCurrentProgress(0);

    CDocumentDesc::SetDocumentCurrent(m_targetDocumentID);
    // The canvas grown later would be filled with the background colour on a background layer; on
    // an ordinary layer the new space stays transparent.
    if (Common::Photoshop::CBackgroundLayerDesc::IsThereBackgroundLayer())
    {
        Common::Photoshop::CBackgroundLayerDesc::SelectBackgroundLayer();
        CLayerDesc::LayerFromBackground();
    }
    // Reset before the first source, so a run that fails does not leave the offset of an earlier
    // one behind.
    m_nwOffset.SetXY(0.0, 0.0);

    try
    {
        for (std::size_t index = 0; index < m_selectedDocumentIDs.size(); ++index)
        {
            MosaicDocument(m_selectedDocumentIDs[index], minimum, maximum);
            // The dialog and the log follow document by document.
            progress.Update(static_cast<long>(index + 1), -1);
        }
        progress.SetCurrentProgress(static_cast<long>(m_selectedDocumentIDs.size()));
        progress.End();

        // Right and bottom first, then the new space on the left and top.
        Common::Photoshop::CImageDesc::SetCanvasSize(maximum.GetX() + 1.0, maximum.GetY() + 1.0, 'LfTp');
        // With minimum x -200 and maximum x 1499, the call above makes the canvas 1500 wide,
        // keeping the left edge, and this one adds 200 on the left, 1700 in all. The minimum is
        // never above 0, so the amounts are never negative.
        Common::Photoshop::CImageDesc::OffsetCanvasSize(-minimum.GetX(), -minimum.GetY(), 'Rght', 'Bttm');
        CDocumentDesc::FitToScreen();
    }
    catch (...)
    {
        // The half-done target is current, where its History state is taken back.
        try
        {
            CDocumentDesc::SetDocumentCurrent(m_targetDocumentID);
        }
        catch (...)
        {
            // The error that ended the run is the one to report.
        }
        // Passes on the first error even when making the target current has failed too.
        throw;
    }
    // Stored only after the canvas has grown, so the offset describes a change that was really
    // made.
    m_nwOffset = minimum;

    CDocumentDesc::SetDocumentCurrent(m_targetDocumentID);
    SelectTopmostLayer();
}

void CMosaicingFilter::MosaicDocument(int32_t sourceID, CVertex<double>& minimum, CVertex<double>& maximum)
{
    using Common::Photoshop::CLayerGeometryDesc;
    Common::CString const title = CDocumentDesc::GetDocumentTitleByID(sourceID);
    CVertex<double> nw(0.0, 0.0);
    CVertex<double> se(0.0, 0.0);
    PlaceSource(sourceID, nw, se);

    CDocumentDesc::SetDocumentCurrent(m_targetDocumentID);
    // The new group is created with the top layer selected, so that each source's group goes above
    // those before it.
    SelectTopmostLayer();
    Common::Photoshop::CGroupLayerDesc::CreateNewGroup();
    CLayerDesc::SetLayerTitle(title.toUtf8().constData());
    // The group is remembered by its ID, because its index can change when the source's layers
    // arrive.
    int32_t const groupID = CLayerDesc::GetLayerID();

    CDocumentDesc::SetDocumentCurrent(sourceID);
    // Remembered because selecting all layers replaces the source's own layer selection; it is
    // selected again once the copy is made.
    int32_t const targetedLayer = CLayerDesc::GetLayerID();
    CLayerDesc::SelectAllLayers();
    FloatRect bounds{};
    // The bounds are read while the source is still current and all its layers are selected, so
    // they cover its whole content.
    CLayerGeometryDesc::GetLayerBound(bounds);
    CLayerDesc::DuplicateLayerToDocumentID(m_targetDocumentID);
    CLayerDesc::SelectLayerByID(targetedLayer);

    CDocumentDesc::SetDocumentCurrent(m_targetDocumentID);
    // The group's end is looked up only now, after the copy, as its index depends on the layers
    // then in the target.
    Common::Photoshop::CGroupLayerDesc::MoveTargetLayerToGroup(
        Common::Photoshop::CLayerPropertyDesc::FindGroupEndIndexByGroupStartID(groupID));

    CLayerGeometryDesc::MoveLayer(nw.GetX(), nw.GetY());
    // The content may begin away from the source's corner, so its own offset is added: with nw at
    // x -200 and bounds.left at 30, the two calls receive -200 and 30.
    CLayerGeometryDesc::OffsetLayer(bounds.left, bounds.top);

    // Widened after the layers are placed. A source that lies wholly inside the present corners
    // leaves them as they are.
    minimum.SetXY(std::min(minimum.GetX(), nw.GetX()), std::min(minimum.GetY(), nw.GetY()));
    maximum.SetXY(std::max(maximum.GetX(), se.GetX()), std::max(maximum.GetY(), se.GetY()));
}

} // namespace ORV::Mosaic
