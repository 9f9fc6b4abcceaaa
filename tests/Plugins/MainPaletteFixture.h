/*
 * Gives each test a running Listener and palette inside a simulated editor, then takes them apart
 * so that the next test in the process starts afresh. A test typically opens a document, gives it
 * a georeference, refreshes the palette and reads the dialog items back by number; clicks leave a
 * pick that can be read until it is taken. The palette, the document list and the Carbon overrides
 * are process-wide, while the engine belongs to the fixture object, so set-up and tear-down must
 * match.
 */
#pragma once

// The main palette as the Listener makes it: the editor's engine with the staged bundle, the
// Listener started (which builds the palette while the dispatcher drains), and the palette's dialog
// read back from the editor's dialog manager.

#include "Common/Code/Events/CPaletteItemList.h"
#include "Common/Code/GUI/ADM/CPaletteItem.h"
#include "Common/Code/GUI/CResponder.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/General/MacOSHack.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Host/ADM/CADMModel.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CUnicode.h"
#include "Platform/Carbon/CarbonTime.h"
#include "Platform/Carbon/CoreFoundation.h"
#include "Platform/Carbon/Processes.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BIdentifier.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CPluginEntry.h"
#include "Plugins/MainPalette/CMainPaletteDialog.h"
#include "../Host/HostTempFolder.h"
#include "tests/Plugins/ProductStringIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class MainPaletteFixture : public ::testing::Test
{
protected:
    using Palette = ORV::MainPalette::CMainPaletteDialog;

    // Members are initialised before this runs, so the engine and its Listener entry already
    // exist. A failed assertion here skips the test body, but TearDown still runs and has to cope
    // with a Listener that never started.
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        CarbonSetProductBundlePath(ORVELLA_STAGED_BUNDLE);
        Common::GUI::CResponder::Get().Reset();
        Common::GUI::CPaletteItemList::Destroy();
        Common::GUI::CPaletteItem::ResetDebounce();
        // Same value as the initial m_ticks, so the first Click moves the clock forward, from 1000
        // to 1120.
        CarbonSetTickCount(1000);
        ProductStringIds::Add(engine.StringIds());
        ASSERT_EQ(Call(kSPInterfaceStartupSelector), 0);
        ASSERT_TRUE(Palette::Exists());
    }

    void TearDown() override
    {
        // The engine is still alive here, as members are destroyed only after TearDown. The
        // shutdown call below is conditional because a test may have shut the Listener down
        // itself.
        ORV::Core::CDocumentList::Destroy();
        if (ORV::CListenerPlugin::Exists() && ORV::CListenerPlugin::Get()->IsStarted())
            Call(kSPInterfaceShutdownSelector);
        ORV::CListenerPlugin::Destroy();
        // A static flag, so destroying the instance does not clear it.
        ORV::CListenerPlugin::m_isNotifyEventProcessed = false;
        Common::GUI::CPaletteItemList::Destroy();
        CarbonUseSystemTickCount();
        CarbonSetProcessBundleLocation(nullptr);
        CarbonSetProductBundlePath(nullptr);
        ORV::Core::ResetVersion();
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
        Common::GUI::CResponder::Get().Reset();
    }

    int32_t Call(char const* selector)
    {
        // The message is a local that the lambda refers to, so it lives until Enter has returned.
        PSActionsPlugInMessage message{{0, self, nullptr, engine.BasicSuite()}, nullptr};
        return ORV::CPluginEntry<ORV::CListenerPlugin>::Call(engine.BasicSuite(), [&](ORV::CListenerPlugin& plugin) {
            return plugin.Enter(kSPInterfaceCaller, selector, &message);
        });
    }

    // The editor's application reports the release (9 is CS2).
    void UseRelease(int major)
    {
        std::string const bundle = folder.File("Editor.app");
        std::filesystem::create_directories(bundle + "/Contents");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its bundle is made current. Opening truncates, so a test can go from release 10 to 9 in
        // the same folder.
        std::ofstream(bundle + "/Contents/Info.plist") << "<plist>\n<dict>\n\t<key>CFBundleVersion</key>\n\t<string>" << major
                                                          << ".0</string>\n</dict>\n</plist>\n";
        CarbonSetProcessBundleLocation(bundle.c_str());
        ORV::Core::ResetVersion();
        engine.Application().SetVersion(major, 0);
    }

    // An editor document, current in the editor and in the product's list.
    ORV::Core::CDocument* Open(std::string const& title, int32_t width = 100, int32_t height = 50,
                               PIFourCC mode = Host::CHostDocument::kModeRGB)
    {
        Host::CHostDocument record;
        record.title = title;
        record.path = "/in/" + title;
        int32_t const id = Host::CDocumentEvents::OpenDocument(engine, record, Host::CDocumentContent::Blank(width, height, 72, mode, 8), "Open");
        ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
        ORV::Core::CDocument* const found = list->FindDocument(id);
        // The list is asked first, so a document it already holds under this id is not added
        // twice.
        ORV::Core::CDocument* const document = found != nullptr ? found : list->AddDocument(id);
        list->SetCurrentDocument(document);
        return document;
    }

    // x = a + b column, y = c - d row (pixel corners), in the system with that EPSG code (none for 0).
    static ORV::Core::Geo::CGeoreferenceInfo Georeference(double originX, double sizeX, double originY, double sizeY, int epsg)
    {
        RezIvur::BGeoReference record;
        // sizeY is passed positive and negated here, so y falls as rows go down. With origin 10,
        // 50 and sizes 0.5, 0.25, the far corner of 100 x 50 pixels is x = 10 + 50 = 60, y = 50 -
        // 12.5 = 37.5.
        std::unique_ptr<RezIvur::BMathTransform> const transform(
            RezIvur::BMathTransform::CreateAffine(sizeX, 0.0, originX, 0.0, -sizeY, originY));
        record.SetMathTransform(*transform);
        ORV::Core::Geo::CGeoreferenceInfo info(record);
        if (epsg != 0)
            info.SetCoordinateSystem(RezIvur::BSharedPtr<RezIvur::BCoordSys>(RezIvur::BCoordSysRepository::Instance()->GetCoordSys(
                RezIvur::BIdentifier(L"EPSG", std::to_wstring(epsg)))));
        return info;
    }

    // Looked up afresh on each call, so it follows a palette that was rebuilt and gives null once
    // the dialog is gone.
    ADMDialogRef Dialog() { return engine.ADM().FindDialogByID(Palette::kDialogID); }
    _Opaque_ADMItem& Item(int id)
    {
        _Opaque_ADMItem* const item = engine.ADM().FindItem(engine.ADM().FindItemByID(Dialog(), id));
        // A missing item fails the test without stopping it, and the shared blank item below keeps
        // the returned reference valid.
        EXPECT_NE(item, nullptr) << "item " << id;
        static _Opaque_ADMItem none;
        return item != nullptr ? *item : none;
    }
    std::string Text(int id) { return Host::CUnicode::ToUtf8(Item(id).text); }
    std::string Tip(int id) { return Host::CUnicode::ToUtf8(Item(id).tip); }
    bool Enabled(int id) { return Item(id).enabled; }

    // The user clicks the item as the mouse does (a disabled item takes no click); the clock moves
    // on, so a second click on the same item is no repeat.
    bool Click(int id)
    {
        CarbonSetTickCount(m_ticks += 120);
        // A link takes clicks on its text as last drawn.
        ADMItemRef const item = engine.ADM().FindItemByID(Dialog(), id);
        engine.ADM().DrawItem(item);
        return Item(id).enabled && engine.ADM().ClickItem(item);
    }

    // The last pick's code outlives its processing, so the flag decides: after a click on Tile
    // this gives 'HllP', and 0 once the pick is taken.
    static unsigned long Pending() { return Palette::Get()->IsUserActionProcessingEnabled() ? Palette::Get()->GetLastSelectedItemID() : 0; }

    // Must stay declared before self, whose initialiser calls it.
    Host::CHostEditor engine;
    SPPlugin* self = engine.AddPlugin("Listener", ORVELLA_STAGED_BUNDLE);
    HostTempFolder folder;
    uint32_t m_ticks = 1000;
};
