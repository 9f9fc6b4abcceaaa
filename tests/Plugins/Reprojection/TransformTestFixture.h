/*
 * Loads the Transform command and its filter into an in-process host editor and gives tests
 * helpers to open documents, play the command and look at the outcome. Set-up registers the
 * plug-ins first and then starts the Listener; tear-down stops the Listener before destroying it.
 * Documents exist twice, as a host record with pixels and as the product's document with a
 * georeference, joined by the host's document id. Helpers that take the responder's log empty it,
 * so a test sees only what happened since the last take.
 */
#pragma once

// The editor with the Listener started, the Transform command and its reprojection filter
// registered as the bundle registers them, and georeferenced documents made for the tests.

#include "../../Host/HostTempFolder.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CAdobeException.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Core/Events/Requests/CTransformationData.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/General/CScriptData.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Suites/CPluginCalls.h"
#include "Platform/Kozavir/CCoordSys.h"
#include "Platform/Photoshop/PICodes.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CPluginEntry.h"
#include "Plugins/Reprojection/CReprojectionFilter.h"
#include "Plugins/Reprojection/CTransformPlugin.h"
#include "tests/Plugins/ProductStringIds.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>
#include <iostream>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

namespace TransformTest
{

using Common::CString;
using Common::GUI::CResponder;
using ORV::CTransformationData;
using ORV::CTransformPlugin;
using ORV::Reprojection::CReprojectionFilter;

// A plain function, because its address is what the automation plug-in is registered with in
// SetUp.
inline PIResult TransformEntry(char const* caller, char const* selector, void* message)
{
    return ORV::CPluginEntry<CTransformPlugin>::Automation(caller, selector, message);
}

// The bundle's filter entry over the same template.
inline void FilterEntry(int16_t selector, FilterRecord* record, int32_t* data, int16_t* result)
{
    using Entry = ORV::CPluginEntry<CReprojectionFilter>;
    // A null record still reaches the plug-in, with a null basic suite.
    int32_t const code = Entry::Call(record ? record->sSPBasic : nullptr,
                                     [&](CReprojectionFilter& plugin) { return plugin.Enter(selector, record, data); });
    // The 32-bit code goes through FilterResult to fit the 16-bit result; a caller that passes no
    // result pointer gets no code back.
    if (result)
        *result = Entry::FilterResult(code);
}

// Each call builds a new object owned by the returned pointer, so two results for one code are
// different pointers.
inline RezIvur::BSharedPtr<RezIvur::BCoordSys> Epsg(char const* code)
{
    return RezIvur::BSharedPtr<RezIvur::BCoordSys>(
        new RezIvur::BCoordSys(Kozavir::CS::CCoordSys::FromDatabase("EPSG", code)));
}

inline CString Group()
{
    return CString(Common::Photoshop::CPSPreferences::kDefaultPreferenceGroup);
}

class TransformCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        // The responder is shared by the whole process, so what an earlier test left in it must go
        // before this test shows anything.
        CResponder::Get().Reset();
        // The string id table belongs to this test's editor and has to be filled again for each
        // test.
        ProductStringIds::Add(engine.StringIds());
        Host::CPluginCalls::AddAutomationPlugin(engine, "Transform", kBundle, 'ATr ', &TransformEntry);
        Host::CPluginCalls::AddFilterPlugin(engine, "Reprojection", kBundle, 'HLrf', &FilterEntry);
        ASSERT_EQ(StartListener(kSPInterfaceStartupSelector), 0) << CResponder::Get().Log().join('\n').toStdString();
        ForgetTransformPreferences();
        // Drops what start-up showed, so that the first Boxes call returns only what the test
        // caused.
        CResponder::Get().TakeLog();
    }

    void TearDown() override
    {
        // Tear-down also runs when the start-up assertion failed, so the shutdown selector is sent
        // only to a Listener that exists and is started.
        if (ORV::CListenerPlugin::Exists() && ORV::CListenerPlugin::Get()->IsStarted())
            StartListener(kSPInterfaceShutdownSelector);
        // Comes after the shutdown call, which needs the instance; the next test then begins with
        // a new one.
        ORV::CListenerPlugin::Destroy();
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
        CResponder::Get().Reset();
    }

    // The Transform preferences the tests set, back to what an absent one reads as (no host code
    // remembered).
    static void ForgetTransformPreferences()
    {
        using Common::Photoshop::CPSPreferences;
        CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformResampling, -1, Group());
        CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformStripSize, 50, Group());
        CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefTrimEdgesAfterTransform, true, Group());
        CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformLayersOption, 1, Group());
        Common::Preferences::CPreferences::SetInteger(Common::Preferences::kCommonPrefImageResamplingMethod, 0, Group());
    }

    // Sends whichever selector it is given, so start-up and shutdown share it. It returns the
    // plug-in's code, 0 for success.
    int32_t StartListener(char const* selector)
    {
        // The message lives on the stack and is valid only during this call.
        PSActionsPlugInMessage message{{0, listener, nullptr, engine.BasicSuite()}, nullptr};
        return ORV::CPluginEntry<ORV::CListenerPlugin>::Call(
            engine.BasicSuite(),
            [&](ORV::CListenerPlugin& plugin) { return plugin.Enter(kSPInterfaceCaller, selector, &message); });
    }

    // A document whose world file puts its upper left at (x, y) with pixels of (px, py), in the
    // system given; its content is the test's. It becomes the product's current document.
    ORV::Core::CDocument* Open(Host::CDocumentContent content, char const* system, double x, double y, double px,
                               double py, std::string const& name = "area")
    {
        // The file holds no picture: the pixels come from the content argument and the record only
        // names this path. Each temporary stream closes at the end of its statement, so both files
        // are complete before the document opens.
        std::string const image = folder.File(name + ".jpg");
        std::ofstream(image) << "x";
        // A world file gives the centre of the upper left pixel, not its corner, hence the half
        // pixels: a corner at (500000, 5100000) with 2 m pixels is written as 500001 and 5099999.
        // The default six digits would turn 5099999 into 5.1e+06; 17 digits bring every double
        // back exactly.
        std::ofstream(folder.File(name + ".jgw")) << std::setprecision(17) << px << "\n0\n0\n"
                                                  << -py << "\n"
                                                  << x + px / 2 << "\n"
                                                  << y - py / 2 << "\n";
        Host::CHostDocument record;
        record.title = name + ".jpg";
        record.path = image;
        record.format = "JPEG";
        int32_t const id = Host::CDocumentEvents::OpenDocument(engine, record, std::move(content), "Open");
        ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
        // Opening may already have entered the document in the product's list; it is added only
        // when it is not found, so one id is not entered twice.
        ORV::Core::CDocument* document = list->FindDocument(id);
        if (document == nullptr)
            document = list->AddDocument(id);
        list->SetCurrentDocument(document);
        if (!document->IsGeoreferenced())
        {
            // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value.
            EXPECT_TRUE(document->LocateGeoreferencing());
        }
        // A world file names no coordinate system, so a copy of the located georeference is given
        // one and set back on the document.
        ORV::Core::Geo::CGeoreferenceInfo georeference(*document->GetGeoreference());
        georeference.SetCoordinateSystem(Epsg(system));
        document->SetGeoreference(georeference);
        CResponder::Get().TakeLog();
        return document;
    }

    // A UTM zone 32 document of 2 m pixels near 46° N: a smooth picture on its background.
    ORV::Core::CDocument* OpenUtm(int width = 40, int height = 30)
    {
        // The default 40 by 30 pixels cover 80 by 60 m, from easting 500000, the zone's central
        // meridian, to 500080 and from northing 5100000 down to 5099940.
        return Open(Painted(width, height), "32632", 500000.0, 5100000.0, 2.0, 2.0);
    }

    static Host::CDocumentContent Painted(int width, int height)
    {
        Host::CDocumentContent content = Host::CDocumentContent::Blank(width, height, 72.0, Host::kModeRGB, 8);
        // Levels run from 20 to 219 of 255, so no channel is ever fully dark or fully bright.
        // Pixel (39, 29) of channel 0 gives 195 + 87 = 282, 82 after the remainder, 102 after the
        // offset, and is stored as 0.4.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                for (int32_t p = 0; p < 3; ++p)
                    content.pixels.Set(p, x, y, ((x * 5 + y * 3 + p * 40) % 200 + 20) / 255.0);
        return content;
    }

    // Call it only with a document open: the active document and the lookup by its id are both
    // dereferenced directly.
    Host::CHostDocument& Active() { return *engine.Documents().Find(engine.Documents().Active()->id); }
    Host::CDocumentContent const& Content() { return *Host::CDocumentEvents::ContentOf(Active()); }

    static Host::CDescriptor Destination(char const* issuer, char const* code)
    {
        Host::CDescriptor descriptor;
        descriptor.Put('CSIs', Host::CValue::Text(issuer));
        descriptor.Put('CSCo', Host::CValue::Text(code));
        return descriptor;
    }

    CTransformationData Read(Host::CDescriptor const& descriptor)
    {
        // The guard frees the handle after the returned record has been built from it, and also
        // when building it throws.
        _ADsc* const handle = engine.NewDescriptor(descriptor);
        struct Free
        {
            Host::CHostEditor& engine;
            _ADsc* handle;
            ~Free() { engine.FreeDescriptor(handle); }
        } const free{engine, handle};
        return CTransformationData(ORV::Core::CScriptData(handle));
    }

    std::optional<Host::CDescriptor> Written(CTransformationData const& data)
    {
        // The descriptor found belongs to the editor's handle, so it is copied before the handle
        // is freed. An empty result means the editor knows no descriptor for the handle.
        _ADsc* const handle = data.CreateActionDescriptor();
        Host::CDescriptor const* written = engine.FindDescriptor(handle);
        std::optional<Host::CDescriptor> copy;
        if (written != nullptr)
            copy = *written;
        engine.FreeDescriptor(handle);
        return copy;
    }

    PIResult PlayTransform(Host::CDescriptor const& descriptor, std::optional<Host::CDescriptor>* recorded = nullptr)
    {
        // Receives the recorded descriptor when the caller does not ask for it, and is then
        // dropped.
        std::optional<Host::CDescriptor> result;
        return engine.Play('ATr ', &descriptor, kPIDialogSilent, recorded ? recorded : &result);
    }

    PIResult SelectHistory(PIFourCC step)
    {
        // The target is an ordinal, relative to the current history state, and not an index or a
        // name.
        Host::CReference state;
        state.Append(Host::CReference::Part::Enumerated('HstS', kPIEnumOrdinal, step));
        Host::CDescriptor descriptor;
        descriptor.Put('null', Host::CValue::Reference(state));
        return engine.Play('slct', &descriptor, kPIDialogSilent);
    }

    static QStringList Boxes()
    {
        // Takes the whole log, so entries that are not boxes are lost too. Any title matches, and
        // a text broken over two lines comes back as one line.
        QStringList boxes =
            CResponder::Get().TakeLog().filter(QRegularExpression(QStringLiteral("^box \"[^\"]*\": ")));
        for (QString& box : boxes)
            box.replace('\n', ' ');
        return boxes;
    }

    static void ExpectSameGeoreference(ORV::Core::Geo::CGeoreferenceInfo const& a,
                                       ORV::Core::Geo::CGeoreferenceInfo const& b, char const* what)
    {
        // The origin shows a shift and the second point a difference in scale. Near northing
        // 5100000 neighbouring doubles lie about 9.3e-10 apart, so the tolerance allows a single
        // step there. The coordinate systems are not compared.
        for (auto const& [px, py] : {std::pair{0.0, 0.0}, std::pair{10.0, 7.0}})
        {
            Common::CVertex<double> const pa = a.Page2World(Common::CVertex<double>(px, py));
            Common::CVertex<double> const pb = b.Page2World(Common::CVertex<double>(px, py));
            EXPECT_NEAR(pa.GetX(), pb.GetX(), 1e-9) << what;
            EXPECT_NEAR(pa.GetY(), pb.GetY(), 1e-9) << what;
        }
    }

    // Joined from adjacent literals, so the prefix macro must itself be a string literal.
    static constexpr char const* kBundle =
        ORVELLA_STAGE_PREFIX "/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin";
    // Must stay declared before the listener, whose initializer uses it: members are initialized
    // in the order of declaration.
    Host::CHostEditor engine;
    SPPlugin* listener = engine.AddPlugin("Listener", kBundle);
    HostTempFolder folder;
};

} // namespace TransformTest
