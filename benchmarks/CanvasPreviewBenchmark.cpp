// One preview refresh of the georeference dialog's canvas: the part of a 20000 x 20000 RGB
// document that is shown, read through the editor's channel ports at the size of an 800 x 600
// canvas, at 8 and 16 bits; the whole document (a fit) and a zoomed region moved one pixel per
// refresh (a pan re-reads on every move). Side by side, GDAL's RasterIO of the same pixels from a
// MEM dataset into an 800 x 600 buffer, the read a gdal_translate -outsize would make.

#include "Common/Code/Photoshop/CPSSuites.h"
#include "Host/Documents/CChannelChains.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Pixels/CPlaneStore.h"
#include "Platform/Photoshop/PIDocumentDesc.h"
#include "Platform/Photoshop/PIFilter.h"
#include "Plugins/GCP/CCanvasView.h"

#include <benchmark/benchmark.h>
#include <gdal_priv.h>

#include <QApplication>
#include <QGraphicsScene>

#include <cstdio>
#include <memory>
#include <string>

namespace
{

constexpr int32_t kSide = 20000;
QRect const kCanvas(0, 0, 800, 600);

// One editor whose document is an RGB plane store of the size and depth.
struct Document
{
    explicit Document(int32_t depth) : store(std::make_shared<Host::CPlaneStore>(kSide, kSide, 3, depth))
    {
        Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
        description.mergedCompositeChannels = chains.AddChain(store, {{1, 0, "Red"}, {2, 1, "Green"}, {3, 2, "Blue"}});
        record.documentInfo = &description;
        view = std::make_unique<ORV::GCP::CCanvasView>(&scene, nullptr);
        view->SetPSImageRect(FloatRect{0, 0, kSide - 1.0, kSide - 1.0});
        view->SetFilterRecord(&record);
    }
    ~Document()
    {
        view.reset();
        Common::Photoshop::CPSSuites::Release();
    }

    Host::CHostEditor engine;
    std::shared_ptr<Host::CPlaneStore> store;
    Host::CChannelChains chains{engine.ChannelPorts()};
    ReadImageDocumentDesc description{};
    FilterRecord record{};
    QGraphicsScene scene;
    std::unique_ptr<ORV::GCP::CCanvasView> view;
};

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "CanvasPreviewBenchmark";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

void PreviewOfTheWholeDocument(benchmark::State& state)
{
    Application();
    Document document(static_cast<int32_t>(state.range(0)));
    QRect const whole(0, 0, kSide, kSide);
    for (auto _ : state)
    {
        std::unique_ptr<QImage> image(document.view->GetPSImage(whole, kCanvas));
        benchmark::DoNotOptimize(image->constBits());
    }
}

// A region twice the canvas, moved on by a pixel per refresh as a pan drag does.
void PreviewWhilePanning(benchmark::State& state)
{
    Application();
    Document document(static_cast<int32_t>(state.range(0)));
    int step = 0;
    for (auto _ : state)
    {
        QRect const region(9000 + step % 500, 9000 + step % 300, 1600, 1200);
        ++step;
        std::unique_ptr<QImage> image(document.view->GetPSImage(region, kCanvas));
        benchmark::DoNotOptimize(image->constBits());
    }
}

// GDAL reading the same planes (a MEM dataset over the store's memory) into an 800 x 600 buffer.
void GDALRasterIOOfTheWholeDocument(benchmark::State& state)
{
    int32_t const depth = static_cast<int32_t>(state.range(0));
    GDALAllRegister();
    auto const store = std::make_shared<Host::CPlaneStore>(kSide, kSide, 3, depth);
    GDALDriver* const driver = GetGDALDriverManager()->GetDriverByName("MEM");
    std::unique_ptr<GDALDataset> dataset(driver->Create("", kSide, kSide, 0, depth == 8 ? GDT_Byte : GDT_UInt16, nullptr));
    for (int32_t plane = 0; plane < 3; ++plane)
    {
        Host::CChannelPlane const data = store->ReadablePlane(plane);
        char pointer[64];
        std::snprintf(pointer, sizeof pointer, "DATAPOINTER=%p", static_cast<void*>(data.data));
        char* options[] = {pointer, nullptr};
        dataset->AddBand(depth == 8 ? GDT_Byte : GDT_UInt16, options);
    }
    std::vector<unsigned char> buffer(static_cast<std::size_t>(kCanvas.width()) * kCanvas.height() * 3);
    int bands[] = {1, 2, 3};
    for (auto _ : state)
    {
        CPLErr const error = dataset->RasterIO(GF_Read, 0, 0, kSide, kSide, buffer.data(), kCanvas.width(),
                                               kCanvas.height(), GDT_Byte, 3, bands, 0, 0, 0, nullptr);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(buffer.data());
    }
}

} // namespace

BENCHMARK(PreviewOfTheWholeDocument)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewWhilePanning)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(GDALRasterIOOfTheWholeDocument)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
