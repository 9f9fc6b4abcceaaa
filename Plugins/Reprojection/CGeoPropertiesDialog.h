#pragma once

#include "Common/Code/General/CString.h"
#include "Core/Events/Requests/CTransformationData.h"
#include "Core/GUI/CDocumentsTitleList.h"
#include "Plugins/Reprojection/CGeoPropertiesDialogBase.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordTransform.h"
#include "Platform/RezIvur/BSharedPtr.h"

#include <list>

class QLabel;

namespace ORV
{
namespace Core
{
class CDocument;
}

namespace Reprojection
{

// The combo boxes' entries stand for the enumerations' values 0, 1 and 2; CExceptionUnknownEnum
// for any other.
int ResamplingType2ComboboxIndex(GeoTransform::EResamplingType type);
GeoTransform::EResamplingType ComboboxIndex2ResamplingType(int index);
int ProcessLayersOption2ComboboxIndex(EProcessLayersOption option);
EProcessLayersOption ComboboxIndex2ProcessLayersOption(int index);

// The Transform dialog: edits a copy of the command's record over the current (georeferenced)
// document. The destination is a system chosen in the picker ("Select:") or the system of another
// open document ("Same As:"), each with its own transform and datum shift; "Transform" checks the
// input, stores the user's choices as preferences and accepts.
class CGeoPropertiesDialog : public CGeoPropertiesDialogBase
{
    Q_OBJECT
public:
    static Common::CString const& kWarningPixelSizeRequired();
    static Common::CString const& kLabelDefaultSameAs();
    static Common::CString const& kLabelDatumShiftNotRequired();
    static Common::CString const& kLabelDatumShiftNone();

    CGeoPropertiesDialog(CTransformationData const& data, QWidget* parent, char const* name, bool modal,
                         unsigned int flags);
    ~CGeoPropertiesDialog() override;

    CTransformationData& GetData() { return m_data; }
    CTransformationData const& GetData() const { return m_data; }
    GeoTransform::EResamplingType GetResamplingMethod() const;
    EProcessLayersOption GetProcessLayerOption() const;

    void show();

    // The current transform: the one of the way of choosing whose radio button is on.
    RezIvur::BSharedPtr<RezIvur::BCoordTransform> GetCurrentTransform() const;
    RezIvur::BSharedPtr<RezIvur::BCoordSys> GetCoordinationSystemBySelect() const;
    RezIvur::BSharedPtr<RezIvur::BCoordSys> GetCoordinationSystemBySameAs() const;
    RezIvur::BSharedPtr<RezIvur::BCoordSys> GetDestinationCoordinateSystem() const;
    Common::CString GetCurrentDatumShiftCollectionName() const;

signals:
    void DataIsDirty();

public slots:
    void OnPixelSizeChange(QString const& text) override;
    void OnBrowseCS() override;
    void OnSameAsCSChanged(int index) override;
    void OnOKButton() override;
    void OnSelectCSRadio() override;
    void OnSameAsCSRadio() override;
    void OnDatumShiftSpecify() override;
    void OnAdvancedPixelSizeClicked() override;
    void OnCloseButton() override;
    void OnTrimEdgesToggled(bool on) override;
    // Builds the transform from the document's system to `system`; false when the user cancelled
    // the datum-shift picker (or the document has no system). `newSystem` tells a newly chosen
    // system from a datum shift chosen again.
    virtual bool OnDatumShiftSpecifyEx(RezIvur::BSharedPtr<RezIvur::BCoordSys> system, bool newSystem);
    virtual void OnDataChanged();

private:
    std::list<Core::CDocument*> LoadSameAsList() const;
    void PopulateSameAsCombobox();
    void SetupResamplingCombobox();
    void SetupProcessLayersOptionCombobox();
    void SetupStripSizeSpinBox();
    void InitializeDialog();
    void CorrectButtonSizes();
    void LoadSettings();
    void StoreSettings();
    void UpdateStatus();
    void UpdatePixelDimensionStatus();
    void SetPixelSizeText(double value);
    void SetChangeCentralLatitudeButtonState();
    static void SetLabelText(QLabel* label, Common::CString const& text);
    void SetCurrentTransform(RezIvur::BSharedPtr<RezIvur::BCoordTransform> transform);
    void UpdatePixelSize(RezIvur::BSharedPtr<RezIvur::BCoordSys> system);
    void ShowDestination(RezIvur::BCoordSys const& system);
    // False, after a warning that says why, for a destination no image can be transformed to.
    bool AcceptsDestination(RezIvur::BCoordSys const& system);
    bool IsSameAsPending() const;

    int32_t m_sameAsDocumentID = 0;
    Core::CDocument* m_document = nullptr;
    RezIvur::BSharedPtr<RezIvur::BCoordTransform> m_selectTransform;
    RezIvur::BSharedPtr<RezIvur::BCoordTransform> m_sameAsTransform;
    bool m_selectConfirmed = true;
    bool m_sameAsConfirmed = false;
    bool m_datumShiftSpecifiable = false;
    int32_t m_lastSameAsIndex = 0;
    int32_t m_hostInterpolation = -1;
    CTransformationData m_data;
    bool m_initialized = false;
    bool m_dirty = false;
    Core::GUI::CDocumentsTitleList m_sameAsTitles;
};

} // namespace Reprojection
} // namespace ORV
