#pragma once

#include "Common/Code/Photoshop/CPSSuites.h"
#include "Host/Editor/CHostEditor.h"

#include <gtest/gtest.h>

// A fresh stand-in editor per test whose suites fill the product's suite globals, as at plug-in start.
class PhotoshopSuitesFixture : public ::testing::Test
{
protected:
    void SetUp() override { Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite()); }
    void TearDown() override { Common::Photoshop::CPSSuites::Release(); }

    Host::CHostEditor engine;
};
