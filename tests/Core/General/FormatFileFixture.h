#pragma once

#include "Common/Code/GUI/CApplication.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Photoshop/CPSShowPreferenceStore.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Core/General/CFormatsDB.h"
#include "Host/Editor/CHostEditor.h"
#include "tests/Host/HostTempFolder.h"

#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

// One Qt application for the program.
class FormatFileApplicationEnvironment : public testing::Environment
{
public:
    void SetUp() override { m_application = std::make_unique<Common::GUI::CApplication>(); }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<Common::GUI::CApplication> m_application;
};

// Registered once for the program, however many test files include this header.
inline testing::Environment* const g_formatFileApplication =
    testing::AddGlobalTestEnvironment(new FormatFileApplicationEnvironment);

// A fresh editor (empty preferences), a fresh formats registry, a scripted responder with an empty
// log, a parent widget for boxes and a folder of its own for the files of each test.
class FormatFileFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
        Common::Photoshop::CPSShowPreferenceStore::Install();
        Common::GUI::CResponder::Get().Reset();
        ORV::Core::CFormatsDB::Destroy();
        parent = std::make_unique<QWidget>();
    }

    void TearDown() override
    {
        parent.reset();
        ORV::Core::CFormatsDB::Destroy();
        Common::GUI::CResponder::Get().Reset();
        Common::Photoshop::CPSShowPreferenceStore::Uninstall();
        Common::Photoshop::CPSSuites::Release();
    }

    std::string Write(std::string const& name, std::string const& contents) const
    {
        std::string const path = folder.File(name);
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    static QStringList TakeLog() { return Common::GUI::CResponder::Get().TakeLog(); }

    // The log lines of the boxes shown (one per box, the line with its texts).
    static QStringList BoxesShown(QStringList const& log)
    {
        return log.filter(QRegularExpression(QStringLiteral("^box \"[^\"]*\": ")));
    }

    Host::CHostEditor engine;
    HostTempFolder folder;
    std::unique_ptr<QWidget> parent;
};
