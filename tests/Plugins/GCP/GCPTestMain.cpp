#include "GCPTestSupport.h"

// One Qt application for all the ground-control-point tests.
namespace
{
testing::Environment* const environment = testing::AddGlobalTestEnvironment(new GCPTest::ApplicationEnvironment);
} // namespace
