#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/General/CVertex.h"

#include <cstdint>
#include <vector>

namespace ORV::Mosaic
{

// The mosaicking run: the Mosaic dialog chooses the target (the current document) and the sources;
// the run copies each source's layers into a layer group of its own in the target, where the
// source's georeference puts them in the target's pixel grid, and grows the target's canvas to hold
// them all. It keeps the north-west offset by which the canvas grew to the left and top, (0, 0)
// until a run grows it there; the mosaic event moves the target's georeference by it.
class CMosaicingFilter : public Common::CSingleton<CMosaicingFilter>
{
public:
    // The status after a cancelled dialog.
    static constexpr int32_t kCancelled = -128;

    CMosaicingFilter();
    ~CMosaicingFilter() override;

    // Runs the dialog: accepted, it records the target and the sources (status 0); cancelled, it
    // leaves them as they were (status -128).
    void RunDialog();
    // Mosaics the recorded sources into the recorded target, inside the caller's History state.
    // Positions are rounded once to whole pixels, so that the moves, the canvas and the offset agree
    // and the target's own pixels keep their world positions. Any error ends the run, with the
    // target made current again.
    void DoMosaicing();

    // The editor's largest document side, in pixels.
    static constexpr double kLargestSide = 30000.0;
    // Throws, before anything is changed, when the canvas that holds the target and every recorded
    // source where its georeference puts it would be larger than the editor's documents; the
    // message names the size it would need and the limit.
    void CheckCanvasSize() const;

    // The tolerance the dialog checks the documents with ("MosaicTolerance" debug setting).
    double GetTolerance() const;
    // 10 to the minus the setting for 1 to 17 (5 excepted); 1e-5 otherwise.
    static double ToleranceOfSetting(int setting);

    Common::CVertex<double> const& GetNWOffset() const { return m_nwOffset; }
    int32_t GetStatus() const { return m_status; }
    int32_t GetTargetDocumentID() const { return m_targetDocumentID; }
    std::vector<int32_t> const& GetSelectedDocumentIDs() const { return m_selectedDocumentIDs; }

private:
    // Where the source's corners lie in the target's pixel grid, rounded to whole pixels.
    void PlaceSource(int32_t sourceID, Common::CVertex<double>& nw, Common::CVertex<double>& se) const;
    // Copies one source into a new group of the target and widens the corners by where it lies.
    void MosaicDocument(int32_t sourceID, Common::CVertex<double>& minimum, Common::CVertex<double>& maximum);

    int32_t m_targetDocumentID = 0;
    std::vector<int32_t> m_selectedDocumentIDs;
    int32_t m_status = 0;
    Common::CVertex<double> m_nwOffset;
};

} // namespace ORV::Mosaic
