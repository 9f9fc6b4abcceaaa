/*
 * Gives each test its own editor engine and typed pointers to the action suites, ready before the
 * test body runs.
 */
#pragma once

#include "Host/Editor/CHostEditor.h"
#include "Platform/Photoshop/PIActionControl.h"
#include "Platform/Photoshop/PIActionDescriptor.h"
#include "Platform/Photoshop/PIActionList.h"
#include "Platform/Photoshop/PIActionReference.h"
#include "Platform/Photoshop/PIZString.h"

#include <gtest/gtest.h>

// A fresh editor engine per test, with the action suites acquired the way a plug-in acquires them.
class HostEngineFixture : public ::testing::Test
{
protected:
    template <typename T>
    T const* Acquire(char const* name, int32_t version)
    {
        void const* suite = nullptr;
        // A failed acquire is recorded under the suite's name but does not stop the test, and the
        // pointer then stays whatever AcquireSuite left in it, null to begin with.
        EXPECT_EQ(engine.BasicSuite()->AcquireSuite(name, version, &suite), 0) << name;
        return static_cast<T const*>(suite);
    }

    // Must stay above the suite pointers: members are initialized in the order of declaration, and
    // each Acquire below already uses the engine.
    Host::CHostEditor engine;
    PIActionDescriptorSuite2 const* descriptors = Acquire<PIActionDescriptorSuite2>(kPIActionDescriptorSuite, kPIActionDescriptorSuiteVersion);
    PIActionReferenceSuite2 const* references = Acquire<PIActionReferenceSuite2>(kPIActionReferenceSuite, kPIActionReferenceSuiteVersion);
    PIActionListSuite1 const* lists = Acquire<PIActionListSuite1>(kPIActionListSuite, kPIActionListSuiteVersion);
    PIActionControlSuite2 const* control = Acquire<PIActionControlSuite2>(kPIActionControlSuite, kPIActionControlSuiteVersion);
    PIZStringSuite1 const* zstrings = Acquire<PIZStringSuite1>(kPIZStringSuite, kPIZStringSuiteVersion);
};
