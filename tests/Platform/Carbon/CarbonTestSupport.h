/*
 * Gives the Carbon tests a temporary folder of their own, with helpers that build paths and create
 * files in it.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace CarbonTest
{

class TempFolder : public ::testing::Test
{
protected:
    std::string Path(std::string const& relative = std::string()) const
    {
        // Symbolic links are resolved here, so that paths reported back by the tested calls can be
        // compared as plain strings.
        std::string const root = QDir(m_folder.path()).canonicalPath().toStdString();
        return relative.empty() ? root : root + "/" + relative;
    }

    void Touch(std::string const& relative, QByteArray const& content = QByteArray()) const
    {
        QFile file(QString::fromStdString(Path(relative)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void MakeFolder(std::string const& relative) const
    {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path(relative))));
    }

    QTemporaryDir m_folder;
};

} // namespace CarbonTest
