#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Geo/EGeoreferenceFormat.h"
#include "Plugins/Tiling/CTilingDialogBase.h"
#include "Plugins/Tiling/CTilingDialogData.h"
#include "Plugins/Tiling/ETilingUnit.h"

#include <QString>

namespace ORV::Tile
{

class CTilingDoubleValidator;
class CTilingIntValidator;

// The Tile dialog: keeps tile numbers, tile sizes and the file count in step while the user types;
// OK checks the destination folder and the tile size, then stores the three remembered schemas.
// An error inside a handler is shown and ends the dialog as rejected (Failed() then tells so), so
// that no tiling follows from schemas the user never confirmed.
class CTilingDialog : public CTilingDialogBase
{
    Q_OBJECT
public:
    CTilingDialog(CTilingDialogData& data, QWidget* parent = nullptr, char const* name = nullptr,
                  bool modal = true, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CTilingDialog() override;

    // Whether a handler met an error (the dialog then ended as rejected).
    bool Failed() const { return m_failed; }

    unit GetMarginUnits() const;
    void SetMarginUnits();
    bool OkButtonValidator() const;
    // Why OK is off; empty when it is on.
    QString OkButtonRefusal() const;
    // Why the tile numbers make no tiling, in the words of the mode (by number or by size).
    QString NumbersRefusal(bool bySize) const;
    void EnableOkButton();
    Common::Geo::EGeoreferenceFormat GetReferenceFileFormatID() const;

    // A file name for the writability test, free in the folder: "<number>HalvorenORV.tst".
    static Common::CString GenerateTestFilePath(Common::CString const& folder);

public slots:
    void OnTilesNumberChanged(QString const& text) override;
    void OnTilesSizeChanged(QString const& text) override;
    void OnTilesUnitChanged(int index) override;
    void OnBrowseClicked() override;
    void OnTilesSchemaChanged() override;
    void OnOKClicked() override;
    void OnMarginsUnitChanged(int index) override;
    void OnDestinationPathChanged(QString const& text) override;

protected:
    void InitTiling();
    void InitMargins();
    void SetTilingValidators();
    void SetMarginsValidators(int marginsUnit);

private:
    // Runs a handler's work; an error is shown and ends the dialog.
    template <typename Work> void Guard(Work&& work);

    // From one pixel to the whole axis, in ground units.
    CTilingDoubleValidator* MakeGroundValidator(CTilingDialogData::orientation o, char const* name);
    void FillReferenceFileFormats();
    void FillTilingFields(bool groundUnits);
    void FillMarginFields(bool groundUnits);
    void RememberTileTexts();
    void ShowTotal(float across, float down);
    // The OK checks of the folder; the folder to use, or empty when the dialog stays open.
    Common::CString CheckDestinationFolder();
    bool CheckTileSize();
    void StoreSchemas();
    int TilesUnit() const;

    CTilingDialogData& m_data;
    Common::CString m_destinationFolder;
    QString m_lastHorTilesNumber;
    QString m_lastVertTilesNumber;
    QString m_lastHorTilesSize;
    QString m_lastVertTilesSize;
    int32_t m_tilesUnit = ePixels;
    int32_t m_marginsUnit = ePixels;
    CTilingIntValidator* m_horTilesNumberValidator = nullptr;
    CTilingIntValidator* m_vertTilesNumberValidator = nullptr;
    CTilingIntValidator* m_horTilesSizePixelsValidator = nullptr;
    CTilingIntValidator* m_vertTilesSizePixelsValidator = nullptr;
    CTilingDoubleValidator* m_horTilesSizeGroundValidator = nullptr;
    CTilingDoubleValidator* m_vertTilesSizeGroundValidator = nullptr;
    CTilingIntValidator* m_horMarginsPixelsValidator = nullptr;
    CTilingIntValidator* m_vertMarginsPixelsValidator = nullptr;
    CTilingDoubleValidator* m_horMarginsGroundValidator = nullptr;
    CTilingDoubleValidator* m_vertMarginsGroundValidator = nullptr;
    CTilingDoubleValidator* m_marginsPercentValidator = nullptr;
    bool m_failed = false;
};

} // namespace ORV::Tile
