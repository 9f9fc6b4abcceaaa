#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace KozavirTest
{

// The widgets application a test program of dialogs runs in, made before its first test and gone
// after its last. Several test files of one program may each add the environment: only the first
// makes the application (Qt allows one), and only that one deletes it.
class QtWidgetsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "orvella-dialog-tests";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr)
            m_application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

} // namespace KozavirTest
