/*
 * Checks how numeric result codes turn into exceptions and message texts. Codes enter either
 * straight through an exception's constructor or through CPSResult, which decides whether a value
 * is an error at all and which exception type it becomes. The text is looked up by code, and the
 * test file and line arguments are mere fillers.
 */
#include "Common/Code/Photoshop/CAdobeException.h"
#include "Common/Code/Photoshop/CPSCancelException.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSResult.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Common::CAdobeException;
using Common::Photoshop::CPSCancelException;
using Common::Photoshop::CPSException;
using Common::Photoshop::CPSResult;

// ownText is the expected HasAssociatedString. For CPSException it is true only where the editor's
// own table supplied the text, not for the Adobe table or the unknown-error fallback.
struct TextCase
{
    int32_t code;
    char const* text;
    bool ownText;
};

TEST(PSErrorTextTest, EditorErrorTextsComeFromTheEditorTableThenTheAdobeTable)
{
    TextCase const cases[] = {
        {-30901, "[Adobe PS error]: A requested property could not be found.", true},
        {-25922, "[Adobe PS error]: Reference not found.", true},
        {'!cur', "[Adobe PS error]: Cursor operation failed.", true},
        {-34, "[Adobe PS error]: The disk is full.", true},
        {-36, "[Adobe PS error]: The file could not be read or written.", true},
        {-1310, "[Adobe PS error]: The file is larger than may be written.", true},
        {'Parm', "[Adobe error]: Bad parameter.", false},
        {-108, "[Adobe error]: Out of memory.", false},
        {-148, "[Adobe error]: Out of memory.", false},
        {0, "[Adobe error]: No error.", false},
        {-128, "An unknown error has occurred.", false},
        {-26000, "An unknown error has occurred.", false},
    };
    for (TextCase const& c : cases)
    {
        CPSException const error(c.code, "F", 1);
        EXPECT_EQ(error.GetString().toStdString(), c.text) << c.code;
        EXPECT_EQ(error.HasAssociatedString(), c.ownText) << c.code;
        EXPECT_EQ(error.GetErrorCode(), c.code);
    }
}

// The message passed in is used only when the code has no table entry, and HasAssociatedString
// reports which of the two happened.
TEST(PSErrorTextTest, AdobeErrorsUseTheirTableElseTheirMessage)
{
    CAdobeException const stopped('stop', "F", 1, "");
    EXPECT_EQ(stopped.GetString().toStdString(), "[Adobe error]: User cancelled.");
    EXPECT_TRUE(stopped.HasAssociatedString());
    CAdobeException const other('zzzz', "F", 1, "Palette could not be shown.");
    EXPECT_EQ(other.GetString().toStdString(), "Palette could not be shown.");
    EXPECT_FALSE(other.HasAssociatedString());
}

TEST(PSErrorTextTest, SixteenBitResultsAreJudgedByTheirLowHalfSignExtended)
{
    try
    {
        // The low half 0x874B is 34635 unsigned, and 34635 - 65536 = -30901. The upper half 0x1234
        // is ignored.
        CPSResult::Check16(static_cast<PIResult>(0x1234874B), "F", 1);
        FAIL() << "no exception";
    }
    catch (CPSException const& error)
    {
        EXPECT_EQ(error.GetErrorCode(), -30901);
    }
    // The low half is 0, which counts as success for a 16-bit result. The same value checked at
    // full width is not zero and throws.
    EXPECT_NO_THROW(CPSResult::Check16(0x7FFF0000, "F", 1));
    EXPECT_THROW(CPSResult::Check32(0x7FFF0000, "F", 1), CPSException);
}

// CPSResult picks the cancel type for -128. Constructing a plain CPSException with that code gives
// the unknown-error text instead, so results should go through the check.
TEST(PSErrorTextTest, CancelIsItsOwnOutcomeNotAnUnknownError)
{
    try
    {
        CPSResult::Check16(-128, "F", 1);
        FAIL() << "no exception";
    }
    catch (CPSCancelException const& error)
    {
        EXPECT_TRUE(error.IsCancel());
        EXPECT_EQ(error.GetErrorCode(), -128);
        EXPECT_EQ(error.GetString().toStdString(), "[Adobe error]: User cancelled.");
    }
    EXPECT_FALSE(CPSException(-25922, "F", 1).IsCancel());
}

} // namespace
