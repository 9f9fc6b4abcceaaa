/*
 * Takes the user's choices for cutting an image into tiles: the grid, margins, file naming,
 * destination folder and reference file format. The constructor builds the validators first and
 * then fills the widgets from the static schemas of CTilingDialogData, with change signals blocked
 * where they would recompute half-filled fields. After that the slots keep tile counts and tile
 * sizes in step, converting lengths through m_data and switching OK on or off. OK checks the
 * folder and the tile size, then writes the widgets back to the same schemas and accepts. Slots
 * that convert or check run inside Guard, which shows an error and closes the dialog.
 */
#include "Plugins/Tiling/CTilingDialog.h"

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/CFileUtils.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/General/CErrorReport.h"
#include "Core/General/CFormatsDB.h"
#include "Core/General/FormatCapabilities.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Plugins/Tiling/CTilingDoubleValidator.h"
#include "Plugins/Tiling/CTilingIntValidator.h"
#include "Plugins/Tiling/ITiledDocumentLookup.h"
#include "Plugins/Tiling/TilingTexts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ORV::Tile
{

using Common::CString;
using Common::GUI::CMessageBox;
using Common::Utilities::CFilePathUtils;
using Common::Utilities::CFileUtils;

namespace
{

constexpr int kGroundDecimals = 6;
// Ends the name of the empty file that CheckDestinationFolder creates and removes to find out
// whether the folder can be written to.
constexpr char kTestFileSuffix[] = "HalvorenORV.tst";

// Six significant digits without trailing zeros, so the float 0.1f reads 0.1 without its rounding
// noise, and whole counts below a million stay plain digits.
QString G6(double value)
{
    return QString::number(value, 'g', 6);
}

// Eight decimals, trailing zeros and a bare decimal point removed.
QString Length(float value)
{
    return CString::FromFloat(value, 'f', 8, true);
}

// Intermediate counts as accepted; just Invalid is refused. The text comes by value because
// validate() takes a modifiable reference and may change it.
bool Accepts(QValidator const& validator, QString text)
{
    int position = 0;
    return validator.validate(text, position) != QValidator::Invalid;
}

// The number of tiles of `by` pixels on an axis of `size` pixels, or the length of `by` tiles:
// size / by rounded up, 0 for nothing.
float PerAxis(float size, float by)
{
    // An empty or unreadable field reads as 0, so this keeps the division defined and lets the 0
    // travel on to the OK check.
    if (by == 0.0f)
        return 0.0f;
    float count = std::trunc(size / by);
    // Compares the product, not the fraction of the quotient. 1000 by 300 truncates to 3, and 900
    // falls short of 1000, so the answer is 4; 1000 by 250 is exactly 4 and stays 4.
    if (size > by * count)
        count += 1.0f;
    return count;
}

// Index 0 is horizontal and 1 is vertical. The slots pair this array by index with local arrays of
// fields, so those must list the horizontal field first.
CTilingDialogData::orientation const kAxes[] = {CTilingDialogData::eHorizontal, CTilingDialogData::eVertical};

// The detail line names the folder or value the text is about.
void Warn(QWidget* parent, CString const& text, CString const& detail = CString())
{
    CMessageBox::ShowMessageWithDetail(parent, Common::kProductName(), CMessageBox::Warning, text, detail, CMessageBox::Ok);
}

// Any answer but Yes, closing the box included, counts as a refusal.
bool AskYes(QWidget* parent, CString const& text, CString const& detail)
{
    return CMessageBox::ShowMessageWithDetail(parent, Common::kProductName(), CMessageBox::Question, text, detail,
                                              CMessageBox::Yes, CMessageBox::No) == CMessageBox::Yes;
}

} // namespace

// InitTiling and InitMargins create the validators that later slots rely on, so they come before
// anything the user can reach. EnableOkButton comes last, when the fields hold their starting
// values.
CTilingDialog::CTilingDialog(CTilingDialogData& data, QWidget* parent, char const* name, bool modal,
                             Qt::WindowFlags flags)
    : CTilingDialogBase(parent, name, modal, flags), m_data(data)
{
    InitTiling();
    InitMargins();
    {
        QSignalBlocker const blocker(m_namingConvention);
        m_namingConvention->clear();
        m_namingConvention->addItems({kSequentialNumbering(), kSeparateRowColumnNumbers()});
        m_namingConvention->setCurrentIndex(CTilingDialogData::s_destinationSchema.m_naming);
    }
    // CheckDestinationFolder reads this member, not the line edit. It is set by hand because the
    // blocked signal below does not bring the text to OnDestinationPathChanged.
    m_destinationFolder = CTilingDialogData::s_destinationSchema.m_path;
    {
        QSignalBlocker const blocker(m_destinationPath);
        m_destinationPath->setText(m_destinationFolder);
    }
    EnableOkButton();
}

CTilingDialog::~CTilingDialog() = default;

// The list position doubles as the unit value: callers compare it with ePixels and eGroundUnits or
// cast it to unit. Pixels must therefore stay first in the list and ground units second.
int CTilingDialog::TilesUnit() const
{
    return m_tilesUnits->currentIndex();
}

// Keeps exceptions from escaping into Qt's event loop. m_failed records the error apart from the
// reject, since guarded slots also run from the constructor, before there is an open dialog to
// close. When one guarded slot calls another, the inner Guard takes the inner error and the outer
// work carries on.
template <typename Work> void CTilingDialog::Guard(Work&& work)
{
    try
    {
        work();
    }
    catch (...)
    {
        Core::CErrorReport::ShowCurrent(false);
        m_failed = true;
        reject();
    }
}

// The order matters: the unit list decides what TilesUnit() returns, the validators are
// dereferenced while the fields are filled, and the unit and texts remembered at the end are the
// starting point for later conversions.
void CTilingDialog::InitTiling()
{
    FillReferenceFileFormats();
    bool const groundUnits = m_data.HasGroundUnits();
    {
        QSignalBlocker const blocker(m_tilesUnits);
        m_tilesUnits->clear();
        m_tilesUnits->addItem(kPixels());
        if (groundUnits)
            m_tilesUnits->addItem(kGroundUnits());
    }
    int const width = m_data.GetWidth();
    int const height = m_data.GetHeight();
    // Counts run from 1 to the pixels on the axis, since a tile cannot be narrower than one pixel;
    // sizes in pixels have the same range.
    m_horTilesNumberValidator = new CTilingIntValidator(1, width, this, "m_horTilesNumberValidator");
    m_vertTilesNumberValidator = new CTilingIntValidator(1, height, this, "m_vertTilesNumberValidator");
    m_horTilesSizePixelsValidator = new CTilingIntValidator(1, width, this, "m_horTilesSizePixelsValidator");
    m_vertTilesSizePixelsValidator =
        new CTilingIntValidator(1, height, this, "m_vertTilesSizePixelsValidator");
    // Without ground units these validators are not created here. The code that uses them is
    // reached through the same flag or through the ground entry of the list, which is added under
    // that flag.
    if (groundUnits)
    {
        m_horTilesSizeGroundValidator =
            MakeGroundValidator(CTilingDialogData::eHorizontal, "m_horTilesSizeGroundValidator");
        m_vertTilesSizeGroundValidator =
            MakeGroundValidator(CTilingDialogData::eVertical, "m_vertTilesSizeGroundValidator");
    }
    {
        // The fields are set one after another, and a slot reacting to the first would compute
        // from the others' old texts. FillTilingFields calls the slots itself at the right
        // moments.
        QSignalBlocker const byNumber(m_byTilesNumber);
        QSignalBlocker const bySize(m_byTilesSize);
        QSignalBlocker const units(m_tilesUnits);
        QSignalBlocker const across(m_horTilesNumber);
        QSignalBlocker const down(m_vertTilesNumber);
        FillTilingFields(groundUnits);
    }
    SetTilingValidators();
    // OnTilesUnitChanged converts from this unit, so it must match the texts just filled in.
    m_tilesUnit = TilesUnit();
    RememberTileTexts();
}

// The range goes from one pixel to the whole axis, expressed in ground units: at 0.5 units a pixel
// and 2000 pixels, from 0.5 to 1000. UnitsToUnits takes the target unit first and the source unit
// second.
CTilingDoubleValidator* CTilingDialog::MakeGroundValidator(CTilingDialogData::orientation o, char const* name)
{
    float const size = m_data.SizeOf(o);
    return new CTilingDoubleValidator(m_data.UnitsToUnits(eGroundUnits, ePixels, o, 1.0f),
                                      m_data.UnitsToUnits(eGroundUnits, ePixels, o, size), kGroundDecimals,
                                      this, name);
}

void CTilingDialog::FillReferenceFileFormats()
{
    m_referenceFileFormats->clear();
    Core::Geo::CGeoreferenceInfo const* georeference =
        m_data.IsGeoreferenced()
            ? CTilingDialogData::DocumentLookup().FindGeoreference(m_data.GetDocumentID())
            : nullptr;
    // The list stays empty and disabled, and GetReferenceFileFormatID then reports that no format
    // is chosen.
    if (georeference == nullptr)
    {
        m_referenceFileFormats->setEnabled(false);
        return;
    }
    // A nonzero rotation adds the flag for formats that hold rotation to the request, so that a
    // rotated image is offered formats able to record it.
    int mask = Core::kFormatReferenceFile;
    if (georeference->IsRotationCalculatable() && georeference->GetRotation() != 0.0)
        mask |= Core::kFormatHoldsRotation;
    Core::CFormatsDB const& formats = *Core::CFormatsDB::Get();
    Core::CFormatsDB::FormatsList offered;
    formats.GetFormatsList(offered, Core::eIODirectionInput, Common::Geo::eGeoreferenceFormatGeoTIFF, mask);
    Common::Geo::EGeoreferenceFormat const current =
        CTilingDialogData::DocumentLookup().GetReferenceFileFormat(m_data.GetDocumentID());
    // The two lists are intersected: this one gives the display order, and offered decides which
    // formats belong. The format ID is kept as item data, so reading the choice does not depend on
    // position.
    for (Core::CFileFormatInfo const* format :
         formats.GetPrioritySortedInputFormats(Core::eIODirectionInput, Core::eFormatTypeReference))
    {
        if (std::find(offered.begin(), offered.end(), format) == offered.end())
            continue;
        // The format's name, with its file name extensions in the item's tip.
        m_referenceFileFormats->addItem(format->GetName(), static_cast<int>(format->GetID()));
        m_referenceFileFormats->setItemData(m_referenceFileFormats->count() - 1, format->GetFilter(Core::eIODirectionInput, true),
                                            Qt::ToolTipRole);
        // If the document's current format is not among those offered, the first item stays
        // selected, as Qt selects the first item added to an empty combo box.
        if (format->GetID() == current)
            m_referenceFileFormats->setCurrentIndex(m_referenceFileFormats->count() - 1);
    }
    m_referenceFileFormats->setEnabled(true);
}

void CTilingDialog::FillTilingFields(bool groundUnits)
{
    // The schema is static and outlives the dialog, so its values may come from another image,
    // with other dimensions or without ground units. They are checked against this image's
    // validators before they are shown.
    CTilingDialogData::STilingSchema const& schema = CTilingDialogData::s_tilingSchema;
    m_tilesUnits->setCurrentIndex(schema.m_unit == eGroundUnits && groundUnits ? 1 : 0);
    bool const byNumber = schema.m_schema == CTilingDialogData::kByTilesNumber;
    m_byTilesNumber->setChecked(byNumber);
    m_byTilesSize->setChecked(!byNumber);
    // Sets which fields are enabled and has the focus moved. The fields are not yet filled from
    // the schema, so whatever it computes here is replaced by the texts set below and the slot
    // call that follows them.
    OnTilesSchemaChanged();

    // A remembered whole number the field's validator refuses gives way to the validator's top.
    auto wholeOrTop = [](CTilingIntValidator const& validator, float value)
    {
        return Accepts(validator, QString::number(static_cast<int>(std::trunc(value))))
                   ? G6(value)
                   : QString::number(validator.top());
    };
    if (byNumber)
    {
        // If the validator refuses a remembered 5000 for an axis of 3000 pixels, the field shows
        // 3000.
        m_horTilesNumber->setText(wholeOrTop(*m_horTilesNumberValidator, schema.m_horTiles));
        m_vertTilesNumber->setText(wholeOrTop(*m_vertTilesNumberValidator, schema.m_vertTiles));
        // Derives the sizes from the numbers; with the number fields' signals blocked, setting
        // their text does not do it.
        OnTilesNumberChanged(QString());
        return;
    }
    if (schema.m_unit == ePixels)
    {
        m_horTilesSize->setText(wholeOrTop(*m_horTilesSizePixelsValidator, schema.m_tileWidth));
        m_vertTilesSize->setText(wholeOrTop(*m_vertTilesSizePixelsValidator, schema.m_tileHeight));
    }
    else if (schema.m_unit == eGroundUnits && groundUnits)
    {
        auto groundOrTop = [](CTilingDoubleValidator const& validator, float value)
        { return Accepts(validator, G6(value)) ? G6(value) : G6(validator.top()); };
        m_horTilesSize->setText(groundOrTop(*m_horTilesSizeGroundValidator, schema.m_tileWidth));
        m_vertTilesSize->setText(groundOrTop(*m_vertTilesSizeGroundValidator, schema.m_tileHeight));
    }
    else
    {
        // Ground units remembered for a document that has none: one tile of the whole image.
        m_tilesUnits->setCurrentIndex(0);
        // The slot call below turns this into a 1 by 1 grid, which NumbersRefusal rejects, so OK
        // stays off until the user enters a smaller tile.
        m_horTilesSize->setText(QString::number(m_data.GetWidth()));
        m_vertTilesSize->setText(QString::number(m_data.GetHeight()));
    }
    OnTilesSizeChanged(QString());
}

void CTilingDialog::InitMargins()
{
    bool const groundUnits = m_data.HasGroundUnits();
    {
        QSignalBlocker const blocker(m_marginsUnits);
        m_marginsUnits->clear();
        m_marginsUnits->addItem(kPixels());
        if (groundUnits)
            m_marginsUnits->addItem(kGroundUnits());
        // Without ground units percent moves up to position 1. The position is therefore not a
        // reliable unit for margins, and GetMarginUnits and OnMarginsUnitChanged look at the text.
        m_marginsUnits->addItem(kPercent());
    }
    int const width = m_data.GetWidth();
    int const height = m_data.GetHeight();
    // Unlike tile sizes, pixel margins may be 0, which means no margin on that axis.
    m_horMarginsPixelsValidator = new CTilingIntValidator(0, width, this, "m_horMarginsPixelsValidator");
    m_vertMarginsPixelsValidator = new CTilingIntValidator(0, height, this, "m_vertMarginsPixelsValidator");
    if (groundUnits)
    {
        m_horMarginsGroundValidator =
            MakeGroundValidator(CTilingDialogData::eHorizontal, "m_horMarginsGroundValidator");
        m_vertMarginsGroundValidator =
            MakeGroundValidator(CTilingDialogData::eVertical, "m_vertMarginsGroundValidator");
    }
    m_marginsPercentValidator =
        new CTilingDoubleValidator(0.0, 100.0, kGroundDecimals, this, "m_marginsPercentValidator");
    {
        QSignalBlocker const blocker(m_marginsUnits);
        // Settles m_marginsUnit, which picks the validators after this block.
        SetMarginUnits();
        FillMarginFields(groundUnits);
    }
    SetMarginsValidators(m_marginsUnit);
}

void CTilingDialog::FillMarginFields(bool groundUnits)
{
    CTilingDialogData::SMarginSchema const& schema = CTilingDialogData::s_marginSchema;
    float const margins[] = {schema.m_horMargin, schema.m_vertMargin};
    QLineEdit* const fields[] = {m_horMargins, m_vertMargins};
    for (int axis = 0; axis < 2; ++axis)
    {
        float const value = margins[axis];
        // Stays in place when ground units are remembered but this document has none.
        // SetMarginUnits then falls back to pixels, and 0 means the same in either unit.
        QString text = QStringLiteral("0");
        switch (schema.m_unit)
        {
        case ePixels:
        {
            CTilingIntValidator const& validator =
                axis == 0 ? *m_horMarginsPixelsValidator : *m_vertMarginsPixelsValidator;
            // A remembered margin the validator refuses drops to the bottom of the range, here 0,
            // whereas a tile count or size goes to the top.
            text = Accepts(validator, QString::number(static_cast<int>(std::trunc(value))))
                       ? G6(value)
                       : QString::number(validator.bottom());
            break;
        }
        case eGroundUnits:
            if (groundUnits)
            {
                CTilingDoubleValidator const& validator =
                    axis == 0 ? *m_horMarginsGroundValidator : *m_vertMarginsGroundValidator;
                text = Accepts(validator, G6(value)) ? G6(value) : G6(validator.bottom());
            }
            break;
        case ePercent:
            // Taken as remembered, since a percentage does not depend on the size of the image.
            text = G6(value);
            break;
        default:
            break;
        }
        fields[axis]->setText(text);
    }
}

// The validators of the size fields follow the selected unit, so this has to run again after a
// unit change; those of the number fields stay the same.
void CTilingDialog::SetTilingValidators()
{
    m_horTilesNumber->setValidator(m_horTilesNumberValidator);
    m_vertTilesNumber->setValidator(m_vertTilesNumberValidator);
    switch (TilesUnit())
    {
    case ePixels:
        m_horTilesSize->setValidator(m_horTilesSizePixelsValidator);
        m_vertTilesSize->setValidator(m_vertTilesSizePixelsValidator);
        break;
    case eGroundUnits:
        m_horTilesSize->setValidator(m_horTilesSizeGroundValidator);
        m_vertTilesSize->setValidator(m_vertTilesSizeGroundValidator);
        break;
    default:
        break;
    }
}

// Takes a unit value, not a position in the margin list, because the two differ for percent when
// ground units are absent.
void CTilingDialog::SetMarginsValidators(int marginsUnit)
{
    switch (marginsUnit)
    {
    case ePixels:
        m_horMargins->setValidator(m_horMarginsPixelsValidator);
        m_vertMargins->setValidator(m_vertMarginsPixelsValidator);
        break;
    case eGroundUnits:
        m_horMargins->setValidator(m_horMarginsGroundValidator);
        m_vertMargins->setValidator(m_vertMarginsGroundValidator);
        break;
    case ePercent:
        m_horMargins->setValidator(m_marginsPercentValidator);
        m_vertMargins->setValidator(m_marginsPercentValidator);
        break;
    default:
        break;
    }
}

unit CTilingDialog::GetMarginUnits() const
{
    QString const text = m_marginsUnits->currentText();
    if (text == kPixels())
        return ePixels;
    if (text == kPercent())
        return ePercent;
    if (text == kGroundUnits())
        return eGroundUnits;
    // Text that matches no unit, such as that of an empty list, counts as pixels.
    return ePixels;
}

// Starts from pixels and moves on when the remembered unit is in the list; findText gives -1 for a
// missing one.
void CTilingDialog::SetMarginUnits()
{
    m_marginsUnits->setCurrentIndex(0);
    QString name;
    switch (CTilingDialogData::s_marginSchema.m_unit)
    {
    case ePixels:
        name = kPixels();
        break;
    case eGroundUnits:
        name = kGroundUnits();
        break;
    case ePercent:
        name = kPercent();
        break;
    default:
        break;
    }
    if (int const index = name.isEmpty() ? -1 : m_marginsUnits->findText(name); index >= 0)
        m_marginsUnits->setCurrentIndex(index);
    // Read back from the list rather than from the schema, so that it holds the unit really
    // selected after a fallback.
    m_marginsUnit = GetMarginUnits();
}

// Takes a snapshot of numbers together with the sizes that belong to them. OnTilesSizeChanged
// leaves it alone, which lets OnTilesSchemaChanged detect that the sizes were not touched in
// between.
void CTilingDialog::RememberTileTexts()
{
    m_lastHorTilesNumber = m_horTilesNumber->text();
    m_lastVertTilesNumber = m_vertTilesNumber->text();
    m_lastHorTilesSize = m_horTilesSize->text();
    m_lastVertTilesSize = m_vertTilesSize->text();
}

void CTilingDialog::ShowTotal(float across, float down)
{
    float const total = across * down;
    // A product below 2 shows as 0, so a 1 by 1 grid, which is no tiling, reads 0 while 4 by 3
    // reads 12.
    m_totalFiles->setText(std::trunc(total) > 1.0f ? G6(total) : QStringLiteral("0"));
}

// Rounding makes the trip from number to size and back lossy. On 10 pixels, 6 tiles give size 2,
// and size 2 gives 5 tiles; on return the size text still equals the remembered one, so the 6
// comes back. A size retyped, or converted to a different text, keeps the recomputed number.
void CTilingDialog::OnTilesSchemaChanged()
{
    Guard(
        [this]
        {
            if (m_byTilesNumber->isChecked())
            {
                m_tilesUnits->setEnabled(false);
                m_horTilesSize->setEnabled(false);
                m_vertTilesSize->setEnabled(false);
                m_horTilesNumber->setEnabled(true);
                m_vertTilesNumber->setEnabled(true);
                m_horTilesNumber->setFocus();
                // Sizes left as the numbers made them: the typed numbers come back, not the ones
                // recomputed from the rounded-up sizes.
                if (m_horTilesSize->text() == m_lastHorTilesSize)
                    m_horTilesNumber->setText(m_lastHorTilesNumber);
                if (m_vertTilesSize->text() == m_lastVertTilesSize)
                    m_vertTilesNumber->setText(m_lastVertTilesNumber);
                OnTilesNumberChanged(QString());
            }
            else
            {
                m_tilesUnits->setEnabled(true);
                m_horTilesSize->setEnabled(true);
                m_vertTilesSize->setEnabled(true);
                m_horTilesNumber->setEnabled(false);
                m_vertTilesNumber->setEnabled(false);
                m_horTilesSize->setFocus();
                OnTilesSizeChanged(QString());
            }
            // Comes after both branches so that the size fields' validators agree with the unit
            // list in either mode.
            SetTilingValidators();
        });
}

// Finds the tile size by passing the count to PerAxis as the divisor: 1000 pixels in 3 tiles give
// 334, so two full tiles leave 332 for the last. Rounding down to 333 would leave one pixel over
// for a fourth tile.
void CTilingDialog::OnTilesNumberChanged(QString const&)
{
    Guard(
        [this]
        {
            float const across = m_horTilesNumber->text().toFloat();
            float const down = m_vertTilesNumber->text().toFloat();
            float const counts[] = {across, down};
            QLineEdit* const sizes[] = {m_horTilesSize, m_vertTilesSize};
            for (int axis = 0; axis < 2; ++axis)
            {
                CTilingDialogData::orientation const o = kAxes[axis];
                float const size = m_data.SizeOf(o);
                float const pixels = PerAxis(size, counts[axis]);
                // Without the blocker, OnTilesSizeChanged could recompute the number the user is
                // still typing.
                QSignalBlocker const blocker(sizes[axis]);
                sizes[axis]->setText(
                    Length(m_data.UnitsToUnits(static_cast<unit>(TilesUnit()), ePixels, o, pixels)));
            }
            RememberTileTexts();
            ShowTotal(across, down);
            EnableOkButton();
        });
}

// Converts the typed length to pixels before counting, so the count does not depend on the unit
// shown. An empty or zero size gives a count of 0, which turns OK off.
void CTilingDialog::OnTilesSizeChanged(QString const&)
{
    Guard(
        [this]
        {
            QLineEdit* const sizes[] = {m_horTilesSize, m_vertTilesSize};
            QLineEdit* const numbers[] = {m_horTilesNumber, m_vertTilesNumber};
            float counts[2] = {0.0f, 0.0f};
            for (int axis = 0; axis < 2; ++axis)
            {
                CTilingDialogData::orientation const o = kAxes[axis];
                float const size = m_data.SizeOf(o);
                float const length = m_data.UnitsToUnits(ePixels, static_cast<unit>(TilesUnit()), o,
                                                         sizes[axis]->text().toFloat());
                counts[axis] = PerAxis(size, length);
                QSignalBlocker const blocker(numbers[axis]);
                numbers[axis]->setText(G6(counts[axis]));
            }
            ShowTotal(counts[0], counts[1]);
            EnableOkButton();
        });
}

// The list already shows the new unit when this runs, so the old one has to come from m_tilesUnit,
// which is updated after both axes are converted. At 0.5 units a pixel, 256 pixels become 128
// units. The pixel length is meant to stay the same, so the counts are left as they are.
void CTilingDialog::OnTilesUnitChanged(int index)
{
    Guard(
        [this, index]
        {
            if (index == m_tilesUnit)
                return;
            QLineEdit* const sizes[] = {m_horTilesSize, m_vertTilesSize};
            for (int axis = 0; axis < 2; ++axis)
            {
                float const value =
                    m_data.UnitsToUnits(static_cast<unit>(index), static_cast<unit>(m_tilesUnit), kAxes[axis],
                                        sizes[axis]->text().toFloat());
                // Keeps the rounding of the converted text from shifting the tile count.
                QSignalBlocker const blocker(sizes[axis]);
                sizes[axis]->setText(Length(value));
            }
            m_tilesUnit = index;
            SetTilingValidators();
        });
}

void CTilingDialog::OnMarginsUnitChanged(int index)
{
    Guard(
        [this, index]
        {
            if (index == m_marginsUnit)
                return;
            // With no ground units percent sits at index 1, the value otherwise read as ground
            // units, so it is recognised by its text. For pixels and ground units the index is the
            // unit.
            int const target =
                m_marginsUnits->itemText(index) == kPercent() ? static_cast<int>(ePercent) : index;
            QLineEdit* const fields[] = {m_horMargins, m_vertMargins};
            for (int axis = 0; axis < 2; ++axis)
                fields[axis]->setText(
                    G6(m_data.UnitsToUnits(static_cast<unit>(target), static_cast<unit>(m_marginsUnit),
                                           kAxes[axis], fields[axis]->text().toFloat())));
            m_marginsUnit = target;
            SetMarginsValidators(target);
        });
}

bool CTilingDialog::OkButtonValidator() const
{
    return OkButtonRefusal().isEmpty();
}

QString CTilingDialog::OkButtonRefusal() const
{
    // By size, the numbers follow the sizes: an empty size makes no number.
    bool const bySize = m_byTilesSize->isChecked();
    bool const sizeMissing = bySize && (m_horTilesSize->text().isEmpty() || m_vertTilesSize->text().isEmpty());
    QString const refusal = NumbersRefusal(bySize);
    // An empty size reads as 0 and makes a count of 0, for which NumbersRefusal would complain
    // about a zero size. Asking for the missing width and height fits what the user sees.
    return !refusal.isEmpty() && sizeMissing ? tr("Type the width and height of a tile.") : refusal;
}

// Returns the reason OK must stay off, or an empty string when the grid is usable. Empty fields
// are tested first because toInt would also turn them into 0 and give the less fitting message.
QString CTilingDialog::NumbersRefusal(bool bySize) const
{
    QString const across = m_horTilesNumber->text();
    QString const down = m_vertTilesNumber->text();
    if (across.isEmpty() || down.isEmpty())
        return bySize ? tr("Type the width and height of a tile.") : tr("Type the number of tiles across and down.");
    // Text that is not a whole number also converts to 0 and is refused below.
    int const a = across.toInt(nullptr, 10);
    int const d = down.toInt(nullptr, 10);
    if (a == 0 || d == 0)
        return bySize ? tr("A tile's width and height must each be more than 0.")
                      : tr("The number of tiles across and down must each be at least 1.");
    // A single row or column is allowed: 1 by 5 passes, and 1 by 1 does not.
    if (a == 1 && d == 1)
        return tr("One tile across and one down is the whole image: ask for more tiles.");
    return QString();
}

void CTilingDialog::EnableOkButton()
{
    // A person sees why OK is off in its tip.
    QString const refusal = OkButtonRefusal();
    m_OK->setEnabled(refusal.isEmpty());
    m_OK->setToolTip(refusal);
}

void CTilingDialog::OnBrowseClicked()
{
    Guard(
        [this]
        {
            QString start = CFilePathUtils::GetValidSubPath(m_destinationFolder);
            if (start.isEmpty())
                start = QStringLiteral("/home");
            QString const chosen = Common::GUI::CResponder::Get().GetExistingDirectory(
                this, tr("Select reference files directory"), start);
            // An empty answer means that no folder was picked; the present destination then stays.
            if (!chosen.isEmpty())
            {
                m_destinationFolder = QDir::toNativeSeparators(chosen);
                QSignalBlocker const blocker(m_destinationPath);
                m_destinationPath->setText(m_destinationFolder);
            }
            EnableOkButton();
        });
}

void CTilingDialog::OnDestinationPathChanged(QString const& text)
{
    // Keeps the text as typed; it is checked when OK is pressed, since a path is often incomplete
    // while being edited.
    m_destinationFolder = text;
}

// Returns the absolute folder after proving that it can be written to, or an empty string when OK
// must not go on. The user has then seen a message or has declined to create the folder.
CString CTilingDialog::CheckDestinationFolder()
{
    CString folder = m_destinationFolder;
    if (folder.isEmpty())
    {
        Warn(this, kDestinationPathEmpty());
        return CString();
    }
    CString const root = CFilePathUtils::CleanSeparators(QDir::rootPath());
    folder = CFilePathUtils::CleanSeparators(folder);
    if (folder == QStringLiteral("/"))
        folder = root;
    // A location that does not start at the root is taken at the top level, never in whatever
    // folder the editor happens to run in.
    bool const relative = !folder.startsWith(QLatin1Char('/'));
    // A typed "maps" becomes the folder maps directly below the root, and the question about
    // creating it uses a text of its own for that case.
    CString const candidate =
        relative ? CFilePathUtils::CleanSeparators(root + QStringLiteral("/") + folder) : folder;
    // exists() follows links and is false for a dangling one, which is why isSymLink() is tested
    // beside it: the name is taken even though its target is missing.
    QFileInfo const found(candidate);
    // A file, FIFO or device of that name can never become the folder; a link to a folder is one.
    if ((found.exists() || found.isSymLink()) && !found.isDir())
    {
        Warn(this, CString(kDestinationPathNotFolder().arg(QDir::toNativeSeparators(candidate))));
        return CString();
    }
    if (!found.isDir())
    {
        if (!AskYes(this, relative ? kDestinationPathNotExistsCreateOnRoot() : kDestinationPathNotExistsCreate(),
                    CString(QDir::toNativeSeparators(candidate))))
            return CString();
        if (!CFilePathUtils::MakeDirectories(candidate))
        {
            Warn(this, kDirectoryWasNotCreated(), CString(QDir::toNativeSeparators(candidate)));
            return CString();
        }
    }
    // Creating a real file tests the folder more surely than permission bits, which can say yes on
    // a read-only mount or a full disk.
    CString const testFile = GenerateTestFilePath(candidate);
    if (!CFileUtils::CreateNewFile(testFile, nullptr, 0))
    {
        Warn(this, kDestinationDerictoryNotWriteble(), CString(QDir::toNativeSeparators(candidate)));
        return CString();
    }
    CFileUtils::RemoveFile(testFile);
    return candidate;
}

// Catches what the count range permits: 10 pixels in 10 tiles make tiles of 1 pixel. Fractions are
// cut off first, so 1.9 pixels is refused as 1, and one axis that small is enough. The size fields
// are also filled when tiling by number, so the check covers both modes.
bool CTilingDialog::CheckTileSize()
{
    unit const tilesUnit = static_cast<unit>(TilesUnit());
    int const width = static_cast<int>(std::trunc(m_data.UnitsToUnits(
        ePixels, tilesUnit, CTilingDialogData::eHorizontal, m_horTilesSize->text().toFloat())));
    int const height = static_cast<int>(std::trunc(m_data.UnitsToUnits(
        ePixels, tilesUnit, CTilingDialogData::eVertical, m_vertTilesSize->text().toFloat())));
    if (width <= 1 || height <= 1)
    {
        Warn(this, kTilesSizeNotCorrect(), CString(tr("A tile would be %1 x %2 pixels.").arg(width).arg(height)));
        return false;
    }
    return true;
}

// Copies the widgets to the static schemas from which the next dialog is filled. Tile sizes and
// margins are stored in the unit selected for them, so m_unit must be saved along with the values.
void CTilingDialog::StoreSchemas()
{
    CTilingDialogData::STilingSchema& tiling = CTilingDialogData::s_tilingSchema;
    tiling.m_schema =
        m_byTilesNumber->isChecked() ? CTilingDialogData::kByTilesNumber : CTilingDialogData::kByTilesSize;
    tiling.m_horTiles = m_horTilesNumber->text().toFloat();
    tiling.m_vertTiles = m_vertTilesNumber->text().toFloat();
    tiling.m_unit = TilesUnit();
    tiling.m_tileWidth = m_horTilesSize->text().toFloat();
    tiling.m_tileHeight = m_vertTilesSize->text().toFloat();

    CTilingDialogData::SMarginSchema& margins = CTilingDialogData::s_marginSchema;
    margins.m_unit = GetMarginUnits();
    margins.m_horMargin = m_horMargins->text().toFloat();
    margins.m_vertMargin = m_vertMargins->text().toFloat();

    CDestinationSchema& destination = CTilingDialogData::s_destinationSchema;
    destination.m_path = m_destinationFolder;
    destination.m_naming = m_namingConvention->currentIndex();
    destination.m_referenceFormat = GetReferenceFileFormatID();
}

void CTilingDialog::OnOKClicked()
{
    Guard(
        [this]
        {
            CString const folder = CheckDestinationFolder();
            if (folder.isEmpty())
                return;
            // The field and the member take the absolute path before the size check, so they show
            // the folder actually tested even if that check keeps the dialog open.
            m_destinationFolder = folder;
            {
                QSignalBlocker const blocker(m_destinationPath);
                m_destinationPath->setText(folder);
            }
            if (!CheckTileSize())
                return;
            // Comes after both checks, so a refused OK leaves the earlier schemas as they were.
            StoreSchemas();
            accept();
        });
}

Common::Geo::EGeoreferenceFormat CTilingDialog::GetReferenceFileFormatID() const
{
    QVariant const chosen = m_referenceFileFormats->currentData();
    // An empty list has no current data, which is the case for a document without georeference.
    return chosen.isValid() ? static_cast<Common::Geo::EGeoreferenceFormat>(chosen.toInt()) : Common::Geo::eGeoreferenceFormatNone;
}

// Draws random numbers until the name is free, so the write test does not pick a file that already
// exists in the user's folder.
CString CTilingDialog::GenerateTestFilePath(CString const& folder)
{
    CString path;
    do
        path = CString(folder + QStringLiteral("/") + QString::number(std::rand()) +
                       QLatin1String(kTestFileSuffix));
    while (CFileUtils::Exists(path));
    return path;
}

} // namespace ORV::Tile
