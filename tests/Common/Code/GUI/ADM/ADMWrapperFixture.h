#pragma once

#include "Common/Code/GUI/ADM/ADMSuites.h"
#include "Common/Code/GUI/ADM/CCarbonServices.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Host/ADM/CADMModel.h"
#include "Host/Editor/CHostEditor.h"
#include "Platform/CarbonUI/CEventModel.h"
#include "Platform/CarbonUI/CWindowModel.h"

#include <gtest/gtest.h>

// A fresh editor with the host layer's suites acquired, a fresh window and event model, and a
// dialog resource 500 of 200 x 100 with a picture button (1), a static text (2), a link (3) and a
// second button without disabled or mouse-over pictures (4).
class ADMWrapperFixture : public ::testing::Test
{
protected:
    static constexpr int kDialogID = 500;
    static constexpr int kEmptyDialogID = 501;

    void SetUp() override
    {
        CarbonUI::CWindowModel::Instance().Reset();
        CarbonUI::CEventModel::Instance().Reset();
        Common::GUI::ADM::CCarbonServices::Instance().Reset();
        Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
        Host::CADMModel::SDialogResource resource;
        resource.width = 200;
        resource.height = 100;
        resource.items = {
            {1, kADMPicturePushButtonType, ADMRect{10, 10, 34, 34}, u"", 1000, 1001, 1003, u"Georeference"},
            {2, kADMTextStaticType, ADMRect{40, 10, 60, 150}, u""},
            {3, kADMUserType, ADMRect{70, 10, 84, 70}, u""},
            {4, kADMPicturePushButtonType, ADMRect{10, 50, 34, 74}, u"", 1010, 0, 0, u""},
        };
        model().DefineDialogResource(kDialogID, resource);
        model().DefineDialogResource(kEmptyDialogID, Host::CADMModel::SDialogResource{});
    }

    void TearDown() override
    {
        model().DestroyAll();
        Common::Photoshop::CPSSuites::Release();
        CarbonUI::CWindowModel::Instance().Reset();
        CarbonUI::CEventModel::Instance().Reset();
    }

    Host::CADMModel& model() { return engine.ADM(); }

    // A floating dialog of resource 500 at (100, 50) on the screen.
    ADMDialogRef MakeDialog(int dialogID = kDialogID)
    {
        ADMDialogRef const dialog = sADMDialog->Create(nullptr, "Test", dialogID, kADMFloatingDialogStyle, nullptr, nullptr, 0);
        sADMDialog->Move(dialog, 100, 50);
        return dialog;
    }

    // Sends a mouse-moved event at the screen point to the window.
    static void MoveMouse(WindowRef window, short v, short h)
    {
        EventRef event = nullptr;
        ASSERT_EQ(CreateEvent(nullptr, kEventClassMouse, kEventMouseMoved, 0.0, 0, &event), noErr);
        Point const location{v, h};
        SetEventParameter(event, kEventParamMouseLocation, typeQDPoint, sizeof location, &location);
        SendEventToEventTarget(event, GetWindowEventTarget(window));
        ReleaseEvent(event);
    }

    Host::CHostEditor engine;
};
