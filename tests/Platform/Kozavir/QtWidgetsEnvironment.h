#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace KozavirTest
{

// The widgets application a test program of dialogs runs in, made before its first test and gone
// after its last.
class QtWidgetsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "orvella-dialog-tests";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

} // namespace KozavirTest
