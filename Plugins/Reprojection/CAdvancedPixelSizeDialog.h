#pragma once

#include "Core/Events/Requests/CTransformationData.h"
#include "Plugins/Reprojection/CAdvancedPixelSizeDialogBase.h"

#include <QString>

class QLineEdit;

namespace ORV::Reprojection
{

// The Modify Pixel Dimensions dialog: edits a copy of the Transform record's pixel width, height,
// central latitude and calculation method, recalculating the copy as the user types. The caller
// reads the copy after the dialog was accepted.
class CAdvancedPixelSizeDialog : public CAdvancedPixelSizeDialogBase
{
    Q_OBJECT
public:
    CAdvancedPixelSizeDialog(CTransformationData const& data, int pixelSizePrecision, int latitudePrecision,
                             QWidget* parent, char const* name, bool modal, unsigned int flags);
    ~CAdvancedPixelSizeDialog() override;

    CTransformationData const& GetData() const { return m_data; }

    // The fields as numbers (0 for text that is not one).
    double GetPixelSizeX() const;
    double GetPixelSizeY() const;
    double GetCentralLatitude() const;
    void SetPixelSizeX(double value);
    void SetPixelSizeY(double value);
    void SetCentralLatitude(double value);
    void SetCalculationMode(EPixelCalculationMode mode);
    EPixelCalculationMode GetPixelCalculationMode() const;

public slots:
    void OnOKButton() override;
    void OnPixelYChanged(QString const& text) override;
    void OnPixelXChanged(QString const& text) override;
    void OnCentralLatitudeChanged(QString const& text) override;
    virtual void OnAutoCalculationModeChanged(bool on);
    virtual void OnCustomCalculationModeChanged(bool on);

private:
    void SetPixelField(QLineEdit* field, double value, int precision);
    void SetupValidator(QLineEdit* field, double bottom, double top, bool hasTop, int decimals);
    void SetAvailableModes();
    void SetGeneralInfo();
    void SetupConnections();
    void UpdateFieldsStatus();
    void UpdatePixelCalculationModeInfo();
    bool ValidateInputFields() const;
    void UpdateData();
    void Update();
    bool IsCustom() const { return GetPixelCalculationMode() == kPixelCalculationCustom; }

    int m_pixelSizePrecision;
    int m_latitudePrecision;
    CTransformationData m_data;
    QString m_customLatitudeText;
    QString m_customPixelSizeXText;
};

} // namespace ORV::Reprojection
