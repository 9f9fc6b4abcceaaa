#include "GuiTestSupport.h"

// Test programs of the Qt layer that share one application for all their tests.
namespace
{
testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new GuiTest::ApplicationEnvironment);
} // namespace
