#pragma once

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/Events/CEventHandler.h"
#include "Core/Events/CGeoEventHandler.h"
#include "Core/Events/CMainPaletteEventHandler.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "FormatFileFixture.h"
#include "GeoreferenceSamples.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"

#include <gdal_priv.h>

#include <memory>
#include <string>
#include <vector>

// The geo and palette notices the product sends, as text: "changed 3", "synchronized 3", "front".
class NoticeRecorder : public ORV::Core::Events::CGeoEventHandler,
                       public ORV::Core::Events::CMainPaletteEventHandler
{
public:
    void OnGeoreferenceChanged(int const& documentID) override
    {
        notices.push_back("changed " + std::to_string(documentID));
    }
    void OnGeoreferenceSynchronized(int const& documentID) override
    {
        notices.push_back("synchronized " + std::to_string(documentID));
    }
    void OnFrontDocumentChanged() override { notices.push_back("front"); }

    std::vector<std::string> notices;
};

// Editor documents over files in the test's own folder, an empty document list and a dispatcher
// with a recorder of the product's notices.
class DocumentFixture : public FormatFileFixture
{
protected:
    void SetUp() override
    {
        FormatFileFixture::SetUp();
        ORV::Core::CDocumentList::Destroy();
        Common::Events::CEventDispatcher::RegisterEventHandler(
            static_cast<ORV::Core::Events::CGeoEventHandler*>(&recorder), false);
    }

    void TearDown() override
    {
        ORV::Core::CDocumentList::Destroy();
        Common::Events::CEventDispatcher::Destroy();
        FormatFileFixture::TearDown();
    }

    // An editor document of the file (which need not exist), current in the editor.
    int32_t OpenInEditor(std::string const& path, std::string const& format,
                         PIFourCC mode = Host::CHostDocument::kModeRGB, int32_t depth = 8,
                         std::string const& title = std::string())
    {
        Host::CHostDocument record;
        record.path = path;
        record.format = format;
        record.title = title.empty()
                           ? (path.empty() ? std::string("Untitled-1") : path.substr(path.rfind('/') + 1))
                           : title;
        PIFourCC const contentMode =
            Host::CDocumentContent::IsKnownMode(mode) ? mode : Host::CHostDocument::kModeRGB;
        int32_t const contentDepth = Host::CDocumentContent::IsDepthOfMode(contentMode, depth) ? depth : 8;
        int32_t const id = Host::CDocumentEvents::OpenDocument(
            engine, record, Host::CDocumentContent::Blank(100, 50, 72, contentMode, contentDepth), "Open");
        Host::CHostDocument* const opened = engine.Documents().Find(id);
        opened->mode = mode;
        opened->depth = depth;
        return id;
    }

    // A product document for an editor document, current in the list.
    ORV::Core::CDocument* Adopt(int32_t id)
    {
        ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
        ORV::Core::CDocument* const document = list->AddDocument(id);
        list->SetCurrentDocument(document);
        return document;
    }

    ORV::Core::CDocument* Open(std::string const& path, std::string const& format)
    {
        return Adopt(OpenInEditor(path, format));
    }

    // A 100 x 50 GeoTIFF with an affine transform, or a plain TIFF without one.
    std::string NewTiff(std::string const& name, bool georeferenced) const
    {
        std::string const path = folder.File(name);
        GDALAllRegister();
        GDALDriver* const driver = GetGDALDriverManager()->GetDriverByName("GTiff");
        GDALDataset* const dataset = driver->Create(path.c_str(), 100, 50, 1, GDT_Byte, nullptr);
        if (georeferenced)
        {
            double transform[6] = {1000.0, 2.0, 0.0, 5000.0, 0.0, -2.0};
            dataset->SetGeoTransform(transform);
        }
        GDALClose(dataset);
        return path;
    }

    // A world file of pixel size 2 at (1000, 5000), or with another origin.
    std::string NewWorldFile(std::string const& name, double x = 1000.0) const
    {
        return Write(name, "2.0\n0.0\n0.0\n-2.0\n" + std::to_string(x + 1.0) + "\n4999.0\n");
    }

    static RezIvur::BGeoReference Affine(double a, double b, double c, double d, double e, double f)
    {
        return GeoreferenceSamples::Affine(a, b, c, d, e, f);
    }

    std::vector<std::string> TakeNotices()
    {
        std::vector<std::string> notices;
        notices.swap(recorder.notices);
        return notices;
    }

    NoticeRecorder recorder;
};
