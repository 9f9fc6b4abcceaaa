// Import of a control-point file into the georeference dialog: 1,000, 10,000 and 100,000 points of
// a comma-delimited file over a 4096 x 4096 document, read, put into the point table and onto the
// canvas, and fitted once. The time per point stays the same as the count grows (the counters
// report it). Side by side, the same points read as GDAL GCPs and fitted with
// GDALGCPsToGeoTransform, the fit gdal_translate -gcp then gdalwarp would make instead.

#include "Common/Code/GUI/CApplication.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Core/General/CFormatsDB.h"
#include "Host/Editor/CHostEditor.h"
#include "Plugins/GCP/CGCPDialog.h"
#include "Plugins/GCP/CGCPDocumentInfo.h"
#include "Plugins/GCP/CPointTable.h"

#include <benchmark/benchmark.h>
#include <gdal_priv.h>

#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

constexpr int kSide = 4096;
constexpr FloatRect kImage{0.0, 0.0, kSide - 1.0, kSide - 1.0};

Common::GUI::CApplication& Application()
{
    static Common::GUI::CApplication application;
    return application;
}

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// Points on a grid over the document, world = 10 m per pixel from (500000, 4600000), a little
// off so that the fit has residuals.
std::string PointsFile(int count)
{
    std::string const path = Folder().filePath(QString("points-%1.csv").arg(count)).toStdString();
    std::ofstream out(path);
    int const across = 1000;
    for (int i = 0; i < count; ++i)
    {
        int const x = (i % across) * (kSide / across) + 1;
        int const y = (i / across) * 7 % kSide + 1;
        out << x << ',' << y << ',' << 500000 + 10 * x + (i % 3) * 0.25 << ',' << 4600000 - 10 * y << '\n';
    }
    return path;
}

int RowsAfterImport(std::string const& path)
{
    ORV::GCP::CGCPDocumentInfo document;
    document.m_name = "map.tif";
    document.m_geometry = Common::Photoshop::CDocumentGeometry(kSide, kSide, 72);
    ORV::GCP::CGCPDialog dialog(kImage, document);
    QString const filter = ORV::Core::CFormatsDB::Get()
                               ->GetFormatByID(Common::Geo::eGeoreferenceFormatCommaDelimitedPoints)
                               ->GetFilter(ORV::Core::eIODirectionInput, true);
    Common::GUI::CResponder::Get().PushFileName(QString::fromStdString(path), filter);
    dialog.OnImportPoints();
    auto const* table = dialog.findChild<ORV::GCP::CPointTable*>();
    return table != nullptr ? table->rowCount() : 0;
}

void ImportIntoTheDialog(benchmark::State& state)
{
    Application();
    Host::CHostEditor engine;
    Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
    Common::GUI::CResponder::Get().Reset();
    int const count = static_cast<int>(state.range(0));
    std::string const path = PointsFile(count);
    for (auto _ : state)
    {
        int const rows = RowsAfterImport(path);
        if (rows != count)
        {
            state.SkipWithError("the import did not give a row per point");
            break;
        }
    }
    state.counters["points"] = count;
    state.counters["per point"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Common::GUI::CResponder::Get().Reset();
    Common::Photoshop::CPSSuites::Release();
}

// The same points read as GDAL GCPs, and GDAL's affine fit to them.
void GdalReadsTheSamePointsAsGcps(benchmark::State& state)
{
    GDALAllRegister();
    int const count = static_cast<int>(state.range(0));
    std::string const path = PointsFile(count);
    for (auto _ : state)
    {
        std::ifstream in(path);
        std::vector<GDAL_GCP> gcps;
        gcps.reserve(static_cast<std::size_t>(count));
        std::string line;
        while (std::getline(in, line))
        {
            GDAL_GCP gcp{};
            gcp.pszId = const_cast<char*>("");
            gcp.pszInfo = const_cast<char*>("");
            if (std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf", &gcp.dfGCPPixel, &gcp.dfGCPLine, &gcp.dfGCPX,
                            &gcp.dfGCPY) == 4)
                gcps.push_back(gcp);
        }
        double transform[6] = {};
        benchmark::DoNotOptimize(GDALGCPsToGeoTransform(static_cast<int>(gcps.size()), gcps.data(), transform, FALSE));
    }
    state.counters["points"] = count;
}

} // namespace

BENCHMARK(ImportIntoTheDialog)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(GdalReadsTheSamePointsAsGcps)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
