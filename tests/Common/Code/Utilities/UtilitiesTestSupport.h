/*
 * Gives file tests a temporary folder of their own and points TMPDIR at it while a test runs. The
 * helpers take paths relative to that folder, and the earlier TMPDIR is put back at the end.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Common/Code/General/CString.h"

namespace UtilitiesTest
{

// A fresh folder per test, also used as the temporary folder ($TMPDIR).
class TempFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char const* old = std::getenv("TMPDIR");
        // Kept apart from the text because an unset variable and an empty one must be restored
        // differently.
        m_hadTmp = old != nullptr;
        if (old)
            m_oldTmp = old;
        ::setenv("TMPDIR", Path().c_str(), 1);
    }

    void TearDown() override
    {
        if (m_hadTmp)
            ::setenv("TMPDIR", m_oldTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    std::string Path(std::string const& relative = std::string()) const
    {
        // The canonical path resolves symbolic links, so texts compare equal to paths that the
        // tested code has resolved itself.
        std::string const root = QDir(m_folder.path()).canonicalPath().toStdString();
        return relative.empty() ? root : root + "/" + relative;
    }

    Common::CString PathText(std::string const& relative = std::string()) const
    {
        return Common::CString(Path(relative).c_str());
    }

    void Touch(std::string const& relative, QByteArray const& content = QByteArray()) const
    {
        QFile file(QString::fromStdString(Path(relative)));
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void MakeFolder(std::string const& relative) const
    {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path(relative))));
    }

    QTemporaryDir m_folder;

private:
    bool m_hadTmp = false;
    std::string m_oldTmp;
};

} // namespace UtilitiesTest
