// The Transform dialog and the Modify Pixel Dimensions dialog, offscreen, with the picker and the
// boxes answered by the responder.

#include "TransformTestFixture.h"

#include "Common/Code/GUI/CMessageBox.h"
#include "Plugins/Reprojection/CAdvancedPixelSizeDialog.h"
#include "Plugins/Reprojection/CGeoPropertiesDialog.h"
#include "Platform/RezIvur/BCoordSysPickerDialog.h"
#include "tests/Common/Code/GUI/GuiTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace TransformTest;
using ORV::Reprojection::CAdvancedPixelSizeDialog;
using ORV::Reprojection::CGeoPropertiesDialog;

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new GuiTest::ApplicationEnvironment);

// Each test opens its document first and then builds a dialog on data calculated from it.
// Everything that would block on a user, such as a picker or a message box, is answered by the
// shared responder, so an answer has to be queued before the click that needs it.
class TransformDialogTest : public TransformCommandTest
{
protected:
    // Needs an open document, since the values are calculated from it. No destination is set
    // beforehand, so a dialog built on this data starts with the document's own system as its
    // destination, which the refusal tests rely on when they expect 32632 to be still in place.
    static CTransformationData Estimated()
    {
        CTransformationData data;
        data.CalculateFromDocument();
        return data;
    }

    // The picker's next run: the first system the search finds is chosen, or the picker is cancelled.
    static void AnswerPicker(QString const& search, bool accept)
    {
        // This queues the answer and returns; the lambda runs later, while the picker opened by
        // the Browse click is up. The search text is captured by copy because the caller's string
        // may be gone by then.
        CResponder::Get().PushAction([search, accept](QDialog& dialog) {
            auto* const field = dialog.findChild<QLineEdit*>(RezIvur::BCoordSysPickerDialog::kSearchName);
            auto* const list = dialog.findChild<QListWidget*>(RezIvur::BCoordSysPickerDialog::kListName);
            // A dialog without both children is not the picker, so the action leaves it alone
            // rather than dereferencing null.
            if (field == nullptr || list == nullptr)
                return;
            // Setting the text filters the list by hiding rows, so the loop looks for the first
            // row that is still visible. When nothing matches, the current row stays as it was.
            field->setText(search);
            for (int row = 0; row < list->count(); ++row)
                if (!list->item(row)->isHidden())
                {
                    list->setCurrentRow(row);
                    break;
                }
            // The row is selected in both cases, so a cancel is tested with a different system
            // already highlighted in the picker.
            if (accept)
                dialog.accept();
            else
                dialog.reject();
        });
    }

    static int Stored(Common::Photoshop::EPSPreferenceKey key)
    {
        // No test expects -99, so a read that leaves the variable untouched shows up as a failed
        // comparison.
        int value = -99;
        Common::Photoshop::CPSPreferences::GetInteger(key, value, Group());
        return value;
    }
};

// Follows the dialog from its untouched state to OK: first what enables the button, then what OK
// leaves in the data and in the preferences.
TEST_F(TransformDialogTest, TransformIsEnabledByAChangeAndOKStoresTheChoices)
{
    OpenUtm();
    CGeoPropertiesDialog dialog(Estimated(), nullptr, nullptr, true, 0);
    EXPECT_FALSE(dialog.OKButton->isEnabled()) << "nothing changed yet";
    EXPECT_EQ(dialog.stripSizeSpinBox->minimum(), 5);
    EXPECT_EQ(dialog.stripSizeSpinBox->maximum(), 40) << "the document's width";
    EXPECT_EQ(dialog.datumLabel->text(), CGeoPropertiesDialog::kLabelDatumShiftNotRequired());
    EXPECT_FALSE(dialog.processLayersComboBox->isEnabled()) << "a background alone";
    EXPECT_EQ(dialog.pixelSizeLineEdit->text(), QStringLiteral("2"));

    dialog.trimCheckBox->setChecked(false);
    EXPECT_FALSE(dialog.OKButton->isEnabled()) << "the trim alone is no change";
    // The edit takes effect as soon as the text is set: the height in the data is 3 at once, with
    // no need to leave the field or press OK.
    dialog.pixelSizeLineEdit->setText(QStringLiteral("3"));
    EXPECT_TRUE(dialog.OKButton->isEnabled());
    EXPECT_DOUBLE_EQ(dialog.GetData().GetPixelSizeY(), 3.0);
    EXPECT_EQ(dialog.pPixelDimensionsStatus->text(), QStringLiteral("Preserve existing"));
    dialog.resamplingMethodComboBox->setCurrentIndex(2);
    dialog.stripSizeSpinBox->setValue(7);

    // Written after the dialog was built, so the dialog cannot have loaded this 2. If OK stored
    // the disabled combo box as well, its own index would replace the value and the check below
    // would see it.
    Common::Photoshop::CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformLayersOption, 2, Group());
    dialog.OKButton->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.GetData().GetResamplingMethod(), GeoTransform::kBicubic);
    EXPECT_EQ(dialog.GetData().GetStripSize(), 7.0);
    EXPECT_FALSE(dialog.GetData().GetTrimEdges());
    EXPECT_EQ(Stored(Common::Photoshop::kPSPrefTransformStripSize), 7);
    EXPECT_EQ(Stored(Common::Photoshop::kPSPrefTransformLayersOption), 2) << "its combo box was disabled";
    // Starts as the opposite of the expected value, so the check passes only when a stored false
    // is read back.
    bool trim = true;
    Common::Photoshop::CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefTrimEdgesAfterTransform, trim, Group());
    EXPECT_FALSE(trim);
    // The resampling choice goes through the common preferences, not the Photoshop ones, and is
    // stored as the number 2, equal to the combo box index chosen above.
    int resampling = -1;
    Common::Preferences::CPreferences::GetInteger(Common::Preferences::kCommonPrefImageResamplingMethod, resampling, Group());
    EXPECT_EQ(resampling, 2);
}

TEST_F(TransformDialogTest, CloseStoresNothingAndTheLayersOptionIsStoredOnlyWhenItCanBeChosen)
{
    Host::CDocumentContent content = Painted(40, 30);
    Host::CHostLayer layer;
    layer.name = "Roads";
    layer.pixels = Host::CPixelPlanes(4, 4, 4, 8);
    layer.pixels.Fill(3, 1.0);
    // With this second layer there is something besides the background to process, which is what
    // enables the layers combo box.
    content.layers.Insert(1, layer);
    Open(std::move(content), "32632", 500000.0, 5100000.0, 2.0, 2.0);
    {
        // The inner scope destroys the cancelled dialog before the next one is built. Its strip
        // size of 9 must not reach the preferences, which still hold 50 afterwards.
        CGeoPropertiesDialog dialog(Estimated(), nullptr, nullptr, true, 0);
        EXPECT_TRUE(dialog.processLayersComboBox->isEnabled());
        dialog.pixelSizeLineEdit->setText(QStringLiteral("4"));
        dialog.stripSizeSpinBox->setValue(9);
        dialog.CancelButton->click();
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(Stored(Common::Photoshop::kPSPrefTransformStripSize), 50);
    }
    CGeoPropertiesDialog dialog(Estimated(), nullptr, nullptr, true, 0);
    dialog.pixelSizeLineEdit->setText(QStringLiteral("4"));
    dialog.processLayersComboBox->setCurrentIndex(0);
    dialog.OKButton->click();
    EXPECT_EQ(Stored(Common::Photoshop::kPSPrefTransformLayersOption), 0);
}

TEST_F(TransformDialogTest, LayersToRasteriseAreAskedForAndADeclineClosesTheDialog)
{
    OpenUtm();
    CTransformationData data = Estimated();
    // Set on the data before the dialog receives it; the document opened here does not have to
    // contain such layers.
    data.SetRasterizationRequired(true);
    CGeoPropertiesDialog dialog(data, nullptr, nullptr, true, 0);
    // A click on a disabled button does nothing in Qt, so a change is needed first to enable OK;
    // without it the question would not be asked.
    dialog.pixelSizeLineEdit->setText(QStringLiteral("3"));
    // The answer waits in the responder for the box that OK raises. Declining ends the dialog with
    // result 0, as Close does, and the strip size stays at 50.
    CResponder::Get().PushResult(Common::GUI::CMessageBox::No);
    dialog.OKButton->click();
    EXPECT_EQ(dialog.result(), 0);
    QStringList const boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains("The some layers must be rasterized")) << boxes.front().toStdString();
    EXPECT_EQ(Stored(Common::Photoshop::kPSPrefTransformStripSize), 50);
}

TEST_F(TransformDialogTest, BrowseTakesThePickersChoiceAndACancelChangesNothing)
{
    OpenUtm();
    CGeoPropertiesDialog dialog(Estimated(), nullptr, nullptr, true, 0);
    // The closing bracket is part of the search, so a longer code that merely starts with 4326
    // does not match.
    AnswerPicker(QStringLiteral("EPSG:4326)"), true);
    dialog.BrowseCSButton->click();
    ASSERT_TRUE(dialog.GetData().GetDestinationCoordinateSystem());
    EXPECT_TRUE(*dialog.GetData().GetDestinationCoordinateSystem() == *Epsg("4326"));
    EXPECT_TRUE(dialog.selectedCSLabel->text().contains("WGS 84")) << dialog.selectedCSLabel->text().toStdString();
    EXPECT_EQ(dialog.pixelUnitLabel->text(), QStringLiteral("deg"));
    // The same datum: nothing to shift.
    EXPECT_EQ(dialog.datumLabel->text(), CGeoPropertiesDialog::kLabelDatumShiftNotRequired());
    EXPECT_FALSE(dialog.DatumShiftSpecifyButton->isEnabled());
    // Going from a projected system to degrees changes the pixel mode: the first test reads
    // "Preserve existing" here while the destination is still projected.
    EXPECT_EQ(dialog.pPixelDimensionsStatus->text(), QStringLiteral("Keep pixels square"));
    EXPECT_TRUE(dialog.OKButton->isEnabled());
    double const height = dialog.GetData().GetPixelSizeY();
    // The height of 2 is converted to the new unit: 2 / 110574.3 is about 0.0000181 degrees, and
    // the tolerance is several thousand times smaller than that.
    EXPECT_NEAR(height, 2.0 / 110574.3, 1e-9);

    AnswerPicker(QStringLiteral("EPSG:3035)"), false);
    dialog.BrowseCSButton->click();
    EXPECT_TRUE(*dialog.GetData().GetDestinationCoordinateSystem() == *Epsg("4326")) << "a cancel keeps the choice";
    EXPECT_DOUBLE_EQ(dialog.GetData().GetPixelSizeY(), height);
    EXPECT_TRUE(dialog.CancelButton->isEnabled());
}

TEST_F(TransformDialogTest, SystemsThatCannotBeRelatedAreARefusedChoice)
{
    OpenUtm();
    CGeoPropertiesDialog dialog(Estimated(), nullptr, nullptr, true, 0);
    // With no candidates, no transformation to the picked system can be found. The provider is
    // installed after the dialog is built, so the dialog's own setup is not affected by it.
    RezIvur::BCoordTransform::SetCandidateProviderForTesting(
        [](RezIvur::BCoordSys const&, RezIvur::BCoordSys const&, RezIvur::BCoordTransformSettings const&,
           RezIvur::BRect const*) { return std::vector<RezIvur::BTransformCandidate>{}; });
    Boxes();
    AnswerPicker(QStringLiteral("EPSG:3035)"), true);
    dialog.BrowseCSButton->click();
    // The provider is static and would outlive this test, so it is reset right after the click,
    // before any check.
    RezIvur::BCoordTransform::SetCandidateProviderForTesting({});
    EXPECT_TRUE(*dialog.GetData().GetDestinationCoordinateSystem() == *Epsg("32632")) << "nothing changed";
    EXPECT_TRUE(dialog.selectedCSLabel->text().contains("32N")) << dialog.selectedCSLabel->text().toStdString();
    EXPECT_FALSE(dialog.OKButton->isEnabled());
    EXPECT_TRUE(dialog.CancelButton->isEnabled());
    QStringList const boxes = Boxes();
    EXPECT_FALSE(boxes.filter("Failed to calculate destination transformation").isEmpty()) << boxes.join('\n').toStdString();
}

// The picker offers horizontal systems only; another open document may still have any system.
TEST_F(TransformDialogTest, ADocumentWhoseSystemIsNotHorizontalIsARefusedChoiceWithABoxThatSaysWhy)
{
    struct Case
    {
        char const* system;
        char const* name;
        char const* box;
    } const cases[] = {
        {"4978", "geocentric", "is geocentric, not a horizontal coordinate system"},
        {"5773", "vertical", "is vertical, not a horizontal coordinate system"},
        {"5972", "compound", "is compound, not a horizontal coordinate system"},
    };
    // The three documents stay open to fill the "same as" list. The UTM document is opened last,
    // and it is the one the dialog's data is then calculated from.
    for (Case const& c : cases)
        Open(Painted(40, 30), c.system, 500000.0, 5100000.0, 2.0, 2.0, c.name);
    OpenUtm();
    for (Case const& c : cases)
    {
        CGeoPropertiesDialog dialog(Estimated(), nullptr, nullptr, true, 0);
        int const index = dialog.sameAsCombobox->findText(QString::fromUtf8(c.name), Qt::MatchStartsWith);
        // findText gives -1 for a missing name, and entry 0 is not accepted as a match either.
        ASSERT_GT(index, 0) << c.name;
        Boxes();
        dialog.sameAsCSRadio->setChecked(true);
        dialog.sameAsCombobox->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, the signal Qt reserves for a choice made by the
        // user. Calling the slot directly runs the handler with the same index.
        dialog.OnSameAsCSChanged(index);
        EXPECT_TRUE(*dialog.GetData().GetDestinationCoordinateSystem() == *Epsg("32632")) << c.name << ": nothing changed";
        // The refusal also moves the selection back to the other radio button, so the dialog does
        // not go on showing a choice it has not taken.
        EXPECT_TRUE(dialog.selectCSRadio->isChecked()) << c.name;
        QStringList const boxes = Boxes();
        // Exactly one matching box: the radio button, the index change and the direct call
        // together must not report the same refusal twice.
        EXPECT_EQ(boxes.filter(QString::fromUtf8(c.box)).size(), 1) << c.name << ": " << boxes.join('\n').toStdString();
    }
}

TEST_F(TransformDialogTest, TheModifyDialogRecalculatesAsTheUserTypesAndRefusesThePoles)
{
    OpenUtm();
    CTransformationData data;
    // The destination is set before the calculation, so the estimated pixel size is already in
    // degrees when the dialog receives it.
    data.SetDestinationCoordinateSystem(Epsg("4326"), {});
    data.CalculateFromDocument();
    CAdvancedPixelSizeDialog dialog(data, 8, 6, nullptr, nullptr, true, 144);
    EXPECT_EQ(dialog.pLabelGeneralInfo->text(), QStringLiteral("Transformation: Projected to Geodetic"));
    EXPECT_FALSE(dialog.pRadioButtonCurrentScale->isEnabled());
    EXPECT_TRUE(dialog.pRadioButtonImageMidpoint->isEnabled());
    EXPECT_TRUE(dialog.pRadioButtonSquarePixel->isChecked());
    EXPECT_FALSE(dialog.pEditCentralLatitude->isEnabled());
    EXPECT_TRUE(dialog.pButtonOk->isEnabled());

    dialog.pRadioButtonUserSpecified->setChecked(true);
    EXPECT_TRUE(dialog.pEditCentralLatitude->isEnabled());
    dialog.pEditCentralLatitude->setText(QStringLiteral("60"));
    double const height = dialog.GetData().GetPixelSizeY();
    // The width is the height divided by the cosine of the central latitude. At 60 degrees the
    // cosine is 0.5, so the pixel is twice as wide as it is high.
    EXPECT_NEAR(dialog.GetData().GetPixelSizeX(), height / 0.5, 1e-15);
    EXPECT_NEAR(dialog.GetPixelSizeX(), height / 0.5, 1e-8);

    // Square pixels put the latitude in the data at 0, where the cosine is 1 and width equals
    // height. The typed 60 is remembered separately and returns with custom mode.
    dialog.pRadioButtonSquarePixel->setChecked(true);
    EXPECT_DOUBLE_EQ(dialog.GetData().GetCentralLatitude(), 0.0);
    EXPECT_DOUBLE_EQ(dialog.GetData().GetPixelSizeX(), height);
    dialog.pRadioButtonUserSpecified->setChecked(true);
    EXPECT_EQ(dialog.pEditCentralLatitude->text(), QStringLiteral("60")) << "the latitude typed in custom mode";
    EXPECT_DOUBLE_EQ(dialog.GetData().GetCentralLatitude(), 60.0);

    dialog.pEditCentralLatitude->clear();
    EXPECT_FALSE(dialog.pButtonOk->isEnabled());
    dialog.pEditPixelSizeY->setText(QStringLiteral("0"));
    EXPECT_FALSE(dialog.pButtonOk->isEnabled());
    dialog.pEditPixelSizeY->setText(QStringLiteral("0.0001"));
    // Typing 90 leaves OK enabled, because the range is checked on the click. The cosine at a pole
    // is 0, which would leave the width without a finite value.
    dialog.pEditCentralLatitude->setText(QStringLiteral("90"));
    ASSERT_TRUE(dialog.pButtonOk->isEnabled());
    CResponder::Get().TakeLog();
    dialog.pButtonOk->click();
    EXPECT_EQ(dialog.result(), 0) << "the pole is refused";
    QStringList const boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains("Please specify a valid central latitude value in (-90,90) range."));
    // The refused click left the dialog usable, so a corrected latitude can be accepted by the
    // same instance.
    dialog.pEditCentralLatitude->setText(QStringLiteral("45"));
    dialog.pButtonOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(TransformDialogTest, TheModifyDialogBetweenProjectedSystemsKeepsTheDocumentsRatio)
{
    Open(Painted(20, 10), "32632", 500000.0, 5100000.0, 2.0, 4.0);
    CTransformationData data;
    data.SetDestinationCoordinateSystem(Epsg("32632"), {});
    data.CalculateFromDocument();
    CAdvancedPixelSizeDialog dialog(data, 8, 6, nullptr, nullptr, true, 144);
    EXPECT_EQ(dialog.pLabelGeneralInfo->text(), QStringLiteral("Transformation: Projected to Projected"));
    EXPECT_FALSE(dialog.labelCentralLatitude->isEnabled());
    EXPECT_TRUE(dialog.labelLatitudeUnit->text().isEmpty());
    EXPECT_FALSE(dialog.pRadioButtonImageMidpoint->isEnabled());
    // The document's pixels are 2 wide and 4 high, so a height of 8 gives a width of 8 * 2 / 4 =
    // 4. No latitude enters into this, hence the disabled controls above.
    dialog.pEditPixelSizeY->setText(QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(dialog.GetData().GetPixelSizeX(), 4.0) << "the document's ratio 2 : 4";
    EXPECT_EQ(dialog.pEditPixelSizeX->text(), QStringLiteral("4"));
}

TEST_F(TransformDialogTest, ADialogRunsRecordedStepReplaysSilentlyToTheSamePixels)
{
    OpenUtm();
    Host::CDocumentContent const original = Content();
    // Played with its dialog: the dialog opens on the recorded values and the user changes the size.
    Host::CDescriptor descriptor = Destination("EPSG", "32633");
    descriptor.Put('PxSY', Host::CValue::Float(2.0));
    // Play does not return until the dialog is closed, so the user's part has to be queued first.
    // The cast makes the action pass over a dialog of another type.
    CResponder::Get().PushAction([](QDialog& dialog) {
        auto* const transform = dynamic_cast<CGeoPropertiesDialog*>(&dialog);
        if (transform == nullptr)
            return;
        transform->pixelSizeLineEdit->setText(QStringLiteral("1.5"));
        transform->resamplingMethodComboBox->setCurrentIndex(1);
        transform->OKButton->click();
    });
    std::optional<Host::CDescriptor> recorded;
    ASSERT_EQ(engine.Play('ATr ', &descriptor, kPIDialogDisplay, &recorded), kPINoError) << Boxes().join('\n').toStdString();
    ASSERT_TRUE(recorded.has_value());
    // The recorded step must hold what the user entered, 1.5, and not the 2.0 it was played with;
    // otherwise a replay would give another image.
    EXPECT_DOUBLE_EQ(recorded->Find('PxSY')->GetFloat(), 1.5);
    EXPECT_EQ(recorded->Find('RsMt')->GetEnumValue(), PIFourCC('Biln'));
    // A copy, because the history step and the replay below both change the document.
    Host::CDocumentContent const fromDialog = Content();
    // Shows that the first play really changed the image, so the later comparison is not between
    // two untouched documents.
    ASSERT_NE(fromDialog.Width(), original.Width());

    ASSERT_EQ(SelectHistory('Prvs'), kPINoError);
    // The replay must start from the same pixels as the first play, or a difference in the results
    // would say nothing about the recorded values.
    ASSERT_TRUE(Content() == original);
    // Drops the entries of the interactive play, whose dialog would otherwise be found by the
    // check for a silent replay.
    CResponder::Get().TakeLog();
    ASSERT_EQ(PlayTransform(*recorded), kPINoError) << Boxes().join('\n').toStdString();
    EXPECT_TRUE(CResponder::Get().TakeLog().filter("dialog").isEmpty()) << "no dialog in a silent play";
    Host::CDocumentContent const& replayed = Content();
    // Size and layer count are asserted first, so the test stops there on a mismatch and the
    // pixels are compared between images of the same shape.
    ASSERT_EQ(replayed.Width(), fromDialog.Width());
    ASSERT_EQ(replayed.Height(), fromDialog.Height());
    ASSERT_EQ(replayed.layers.Count(), fromDialog.layers.Count());
    EXPECT_TRUE(replayed.layers.At(1)->pixels == fromDialog.layers.At(1)->pixels);
}

} // namespace
