#include <gtest/gtest.h>

#include <memory>

#include "Common/Code/GUI/CApplication.h"

// Error boxes of the queue need a Qt application; one lives for the whole program.
namespace
{

class ApplicationEnvironment : public testing::Environment
{
public:
    void SetUp() override { m_application = std::make_unique<Common::GUI::CApplication>(); }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<Common::GUI::CApplication> m_application;
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace
