#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Core/Events/Requests/CGeoCropData.h"
#include "Plugins/GeoCrop/CGeoCropDialogBase.h"

#include <array>
#include <optional>

class QValidator;

namespace ORV
{

namespace Core
{
class CDocument;
namespace Geo
{
class CGeoreferenceInfo;
}
} // namespace Core

// The GeoCrop dialog: the two corners of the crop of the current document, each in pixels, geodetic
// or projected coordinates, and the rule for partial pixels. Every edit converts and checks the
// corners through its record and shows the resulting size or the reason the input is not usable; OK
// is enabled only while it is usable. The corner modes and the rule are kept in the preferences.
class CGeoCropDialog : public CGeoCropDialogBase
{
public:
    enum ECorner
    {
        eUpperLeft = 0,
        eLowerRight = 1
    };
    enum ECoordinateDimension
    {
        eX = 0,
        eY = 1
    };
    // A title bar and no other decorations.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

    CGeoCropDialog(QWidget* parent, char const* name, bool modal, Qt::WindowFlags flags);
    // Over a copy of `data`: its modes and round option are the defaults of the preferences; its
    // corners are not shown.
    CGeoCropDialog(CGeoCropData const& data, QWidget* parent, char const* name, bool modal, Qt::WindowFlags flags);

    // Runs the dialog modally through the responder.
    int Run();
    CGeoCropData const& GetData() const { return m_data; }

    // The validator of a mode and axis; null for an axis other than X and Y or one not offered.
    QValidator* GetValidator(ECoordinateSelectionMode mode, int dimension) const;
    ECoordinateSelectionMode GetCoordinateSelectionMode(ECorner corner) const;
    CGeoCropData::EPixelRoundOption GetPixelRoundOption() const;
    // The corner as typed: DMS or decimal degrees for a geodetic corner (CException when they do not
    // parse), numbers otherwise (a text that is no number gives 0).
    RezIvur::BPoint GetCornerPoint(ECorner corner) const;
    void SetCorner(ECorner corner, RezIvur::BPoint const& point);

    void OnTextChanged(QString const& text) override;
    void OnOKButton() override;
    void OnLowerRightProjected(bool on) override;
    void OnUpperLeftGeodetic(bool on) override;
    void OnLowerRightGeodetic(bool on) override;
    void OnUpperLeftProjected(bool on) override;
    void OnLowerRightPixel(bool on) override;
    void OnUpperLeftPixel(bool on) override;
    void OnOptionChanged(bool on) override;

private:
    void Initialize();
    void LoadSettings();
    void StoreSettings();
    void LoadSelectionModeState(ECorner corner);
    void StoreSelectionModeState(ECorner corner);
    void LoadPixelRoundOptionState();
    void StorePixelRoundOptionState();
    void OnModeRadio(ECorner corner, ECoordinateSelectionMode mode);
    void UpdateCornerValue(ECorner corner, ECoordinateSelectionMode mode, bool clear);
    void SetUnits(ECorner corner, Common::CString const& units);
    void SetOutputStatus(Common::CString const& text);
    Common::CString UnitsOf(ECoordinateSelectionMode mode) const;
    void UpdateData();
    void Update();
    bool HasCoordinateSystem() const;
    bool IsGeodeticSystem() const;

    QLineEdit* Field(ECorner corner, int dimension) const;
    QRadioButton* Radio(ECorner corner, ECoordinateSelectionMode mode) const;

    CGeoCropData m_data;
    Core::CDocument* m_document = nullptr;
    Core::Geo::CGeoreferenceInfo const* m_georeference = nullptr;
    Common::Photoshop::CDocumentGeometry m_geometry;
    // The unit of the geodetic system under the coordinate system; none when it has no such base
    // or unit, and then geodetic entry is not offered.
    std::optional<Common::CString> m_geodeticUnits;
    // By mode, then axis; children of the dialog.
    std::array<std::array<QValidator*, 2>, 3> m_validators{};
};

} // namespace ORV
