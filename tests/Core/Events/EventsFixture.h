/*
 * Gives each test its own editor with the product's suites acquired, and puts shared state back
 * afterwards. Tests open documents with OpenDocument, wrap descriptors with Handle and compare
 * codes through CodeText. The document list, the dispatcher and the pending flag are reached
 * through static calls and would carry over to the next test, so a fixture that overrides SetUp or
 * TearDown has to call the ones here.
 */
#pragma once

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Core/Events/CEventFactory.h"
#include "Core/Events/FourCharCode.h"
#include "Core/General/CDocumentList.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CDescriptor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The stand-in editor with the product's suites, an empty document list and descriptor handles
// that go back to the editor after each test.
class EventsFixture : public ::testing::Test
{
protected:
    void SetUp() override { Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite()); }

    // Handles are freed first, while the engine that made them and the suites are still there.
    void TearDown() override
    {
        for (_ADsc* handle : m_handles)
            engine.FreeDescriptor(handle);
        ORV::Core::CDocumentList::Destroy();
        Common::Events::CEventDispatcher::Destroy();
        ORV::Core::Events::CEventFactory::SetDocumentSelectedPending(false);
        Common::Photoshop::CPSSuites::Release();
    }

    // An editor document that is also a product document, current in both.
    int32_t OpenDocument(bool georeferenced, std::string const& title = "map.tif", std::string const& path = "/Users/a/in/map.tif",
        double resolution = 72.0)
    {
        Host::CHostDocument record;
        record.title = title;
        record.path = path;
        record.format = "TIFF";
        int32_t const id = Host::CDocumentEvents::OpenDocument(engine, record, Host::CDocumentContent::Blank(20, 10, resolution, Host::CHostDocument::kModeRGB, 8), "Open");
        ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
        // The editor's id links both sides: the product document is added under the same number.
        ORV::Core::CDocument* const document = list->AddDocument(id);
        list->SetCurrentDocument(document);
        if (georeferenced)
            document->SetGeoreference(ORV::Core::Geo::CGeoreferenceInfo());
        return id;
    }

    // The fixture keeps ownership: a test must not free the handle, which stays valid until
    // TearDown.
    _ADsc* Handle(Host::CDescriptor descriptor)
    {
        m_handles.push_back(engine.NewDescriptor(std::move(descriptor)));
        return m_handles.back();
    }

    PIFourCC Id(char const* stringId) { return engine.StringIds().Add(stringId); }

    Host::CHostEditor engine;

private:
    std::vector<_ADsc*> m_handles;
};

// A product code as its four characters, for messages.
inline std::string CodeText(uint32_t code)
{
    std::string text;
    // Takes the highest byte first: 0x4F706E44 gives "OpnD".
    for (int shift = 24; shift >= 0; shift -= 8)
        text.push_back(static_cast<char>((code >> shift) & 0xFFu));
    return text;
}
