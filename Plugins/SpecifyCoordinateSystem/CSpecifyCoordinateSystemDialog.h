#pragma once

#include "Common/Code/General/CString.h"
#include "Core/GUI/CDocumentsTitleList.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BSharedPtr.h"
#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemDialogBase.h"

namespace ORV
{

struct CSpecifyCoordinateSystemData;

namespace Core
{
class CDocument;
}

// The Specify Coordinate System dialog: a system picked with the platform's chooser, the system of
// another open georeferenced document, or none. It works on a copy of the current document's
// georeference, which receives the choice on OK. OK is enabled only for a valid choice that differs
// from the document's.
class CSpecifyCoordinateSystemDialog : public CSpecifyCoordinateSystemDialogBase
{
public:
    // A title bar and no other decorations.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // The reference document's warning: the editor's don't-show key 21, in the don't-show group.
    static constexpr int kDontShowReferenceDocumentWarningKey = 21;

    static Common::CString const& kUnknownCS();
    static Common::CString const& kMessageReferenceDocChanged();
    static Common::CString const& kMessageRefereneceDocClosed();
    static Common::CString const& kDefaultSameAsLabel();

    // Over the current document, which must be georeferenced (else CExceptionNonGeoreferenced); a
    // record that verifies (a replay with its dialog) is preselected.
    CSpecifyCoordinateSystemDialog(QWidget* parent, CSpecifyCoordinateSystemData const* record);

    // Runs the dialog modally through the responder.
    int Run();
    Core::Geo::CGeoreferenceInfo const& GetGeoreferenceInfo() const { return m_georeference; }

    void OnSelectCSRadio(bool on) override;
    void OnSameAsCSRadio(bool on) override;
    void OnUnknownCSRadio(bool on) override;
    void OnBrowseButton() override;
    void OnSameAsCSChanged(int index) override;
    void OnOKButton() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitializeDialog();
    void PopulateSameAsCombobox();
    void UpdateSameAsCS(int index);
    bool IsDataValid() const;
    bool IsDataModified() const;
    void UpdateStatus();
    void ShowReferenceDocumentWarning(int referenceID);
    void SetLabel(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& system);

    RezIvur::BSharedPtr<RezIvur::BCoordSys> m_chosen;
    Core::CDocument* m_document = nullptr;
    Core::CDocument const* m_sameAsDocument = nullptr;
    int m_sameAsIndex = 0;
    Core::GUI::CDocumentsTitleList m_titles;
    Core::Geo::CGeoreferenceInfo m_georeference;
    CSpecifyCoordinateSystemData const* m_record = nullptr;
};

} // namespace ORV
