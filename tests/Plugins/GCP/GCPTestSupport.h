#pragma once

// Shared pieces of the ground-control-point tests: one Qt application for the program, a fresh
// stand-in editor per test whose suites are the product's, a scripted responder, and a point
// table wired as the dialog wires it to the canvas (an added point comes back as a row).

#include "Common/Code/GUI/CApplication.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/EPSPreferenceKey.h"
#include "Core/Geo/CControlPoints.h"
#include "Host/Editor/CHostEditor.h"
#include "Plugins/GCP/CPointTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace GCPTest
{

class ApplicationEnvironment : public testing::Environment
{
public:
    void SetUp() override { m_application = std::make_unique<Common::GUI::CApplication>(); }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<Common::GUI::CApplication> m_application;
};

class GCPFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
        Common::GUI::CResponder::Get().Reset();
    }
    void TearDown() override
    {
        Common::GUI::CResponder::Get().Reset();
        Common::Photoshop::CPSSuites::Release();
    }

    static void SetPrecision(int decimals)
    {
        Common::Photoshop::CPSPreferences::SetInteger(Common::Photoshop::kPSPrefControlPointDecimals, decimals,
                                                      Common::Photoshop::CPSPreferences::kDefaultPreferenceGroup);
    }

    // A table whose added points come straight back as rows, as the canvas sends them on.
    static std::unique_ptr<ORV::GCP::CPointTable> MakeTable()
    {
        auto table = std::make_unique<ORV::GCP::CPointTable>(nullptr, "m_pointTable");
        QObject::connect(table.get(), &ORV::GCP::CPointTable::PointAdded, table.get(),
                         &ORV::GCP::CPointTable::OnPointAdded);
        return table;
    }

    static ORV::Core::Geo::CControlPoint Point(double x, double y, double X, double Y, bool used = true)
    {
        return ORV::Core::Geo::CControlPoint(Common::CVertex<double>(x, y), Common::CVertex<double>(X, Y),
                                             Common::CString(), used);
    }

    static QStringList Log() { return Common::GUI::CResponder::Get().Log(); }
    static bool LogHas(QString const& part)
    {
        for (QString const& line : Log())
            if (line.contains(part))
                return true;
        return false;
    }

    static constexpr FloatRect kBounds{0.0, 0.0, 767.0, 1023.0};

    Host::CHostEditor engine;
};

} // namespace GCPTest
