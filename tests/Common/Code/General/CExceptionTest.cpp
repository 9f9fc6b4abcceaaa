/*
 * Checks the exception base class and its standard subclasses: the text, severity, file and line
 * they carry, and how what() turns the text into a bounded UTF-8 string. The subclasses take just
 * a file and a line and supply a fixed text with normal severity. The remaining tests cover
 * replacing the text after construction, the macro that fills in the throw site, and the shared
 * texts.
 */
#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionDialogItemNotFound.h"
#include "Common/Code/General/CExceptionDocumentNotFound.h"
#include "Common/Code/General/CExceptionIndexOutOfRange.h"
#include "Common/Code/General/CExceptionNotImplemented.h"
#include "Common/Code/General/CExceptionOutOfMemory.h"
#include "Common/Code/General/CExceptionQTSignalConnectionFailed.h"
#include "Common/Code/General/CExceptionUnknown.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"

#include <gtest/gtest.h>
#include "tests/Common/Code/General/CStringTestPrinter.h"

#include <cstring>
#include <functional>

using Common::CException;
using Common::CString;

// The default text replaces the empty one inside the object, so HasAssociatedString() is true even
// though the caller passed nothing.
TEST(CException, EmptyMessageBecomesTheDefaultText)
{
    CException const e(CString(), CException::eCritical, "file.cpp", 12);
    EXPECT_EQ(e.GetString(), CString("An unknown error has occurred."));
    EXPECT_TRUE(e.HasAssociatedString());
    EXPECT_EQ(e.GetSeverity(), CException::eCritical);
    EXPECT_EQ(e.GetFile(), CString("file.cpp"));
    EXPECT_EQ(e.GetLine(), 12);
}

TEST(CException, WhatIsBoundedTo1023BytesAndNeverSplitsACharacter)
{
    CException const ascii(CString(QString(2000, QLatin1Char('a'))), CException::eNormal, "f", 1);
    EXPECT_EQ(std::strlen(ascii.what()), 1023u);

    // 'é' takes two bytes in UTF-8: 1023 bytes would end in the middle of the 512th.
    CException const accented(CString(QString(600, QChar(0xE9))), CException::eNormal, "f", 1);
    // 600 characters make 1200 bytes. Only 511 whole characters fit into 1023 bytes, so the text
    // stops at 1022; turning it back into a string below shows that no broken character is left at
    // the end.
    char const* text = accented.what();
    ASSERT_EQ(std::strlen(text), 1022u);
    EXPECT_EQ(CString(text), CString(QString(511, QChar(0xE9))));

    CException const shortText("short", CException::eNormal, "f", 1);
    EXPECT_STREQ(shortText.what(), "short");
}

TEST(CException, SetErrorMessageReplacesTheText)
{
    CException e("first", CException::eNormal, "f", 1);
    e.SetErrorMessage("second");
    EXPECT_EQ(e.GetString(), CString("second"));
    // Calling through std::exception shows that a handler which knows just the standard type also
    // gets the new text.
    EXPECT_STREQ(static_cast<std::exception const&>(e).what(), "second");
}

TEST(CException, ThrowSiteMacroGivesFileAndLine)
{
    try
    {
        // The macro stands for two constructor arguments, the file and the line.
        throw CException("x", CException::eNormal, CEXCEPTION_LOCATION);
    }
    catch (CException const& e)
    {
        // The path in front of the file name depends on how the compiler was called, so the test
        // compares the end alone.
        EXPECT_TRUE(e.GetFile().endsWith(QStringLiteral("CExceptionTest.cpp")));
        EXPECT_GT(e.GetLine(), 0);
    }
}

TEST(CException, StandardSubclassesCarryTheirTexts)
{
    struct Case
    {
        // Returning CException by value cuts each subclass down to its base part. The checks below
        // therefore hold only if the constructors store text, severity and location in the base; a
        // text supplied by an override would be lost here.
        std::function<CException()> make;
        char const* text;
    };
    Case const cases[] = {
        {[] { return Common::CExceptionUnknownEnum("F", 7); }, "[Internal Error]: Enum value is not found."},
        {[] { return Common::CExceptionQTSignalConnectionFailed("F", 7); },
         "[Internal Error]: Attempt to make a Qt signal connection has failed."},
        {[] { return Common::CExceptionNotImplemented("F", 7); },
         "[Internal Error]: The requested functionality has not been implemented."},
        {[] { return Common::CExceptionDocumentNotFound("F", 7); }, "[Internal Error]: Requested document not found."},
        {[] { return Common::CExceptionDialogItemNotFound("F", 7); },
         "[Internal Error]: The requested dialog item cannot be found."},
        {[] { return Common::CExceptionOutOfMemory("F", 7); }, "Out of memory. Please close the application."},
        {[] { return Common::CExceptionUnknown("F", 7); }, "[Internal Error]: An unknown error has occurred."},
        {[] { return Common::CExceptionIndexOutOfRange("F", 7); },
         "[Internal Error]: The specified index is out of range."},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.text);
        CException const e = c.make();
        EXPECT_EQ(e.GetString(), CString(c.text));
        EXPECT_EQ(e.GetSeverity(), CException::eNormal);
        EXPECT_EQ(e.GetFile(), CString("F"));
        EXPECT_EQ(e.GetLine(), 7);
    }
}

TEST(CException, SharedTexts)
{
    EXPECT_EQ(CException::kUnknownError(), CString("Unknown Error"));
    // The text starts with a line break, so it lands on a line of its own when appended to a
    // message.
    EXPECT_EQ(Common::kCriticalErrorMessagePostix(), CString("\nWe recommend restarting the application."));
}
