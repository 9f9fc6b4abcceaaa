// Specify Coordinate System on the world map opened beside a MapInfo TAB of 1,000, 10,000 and
// 100,000 control points, played by orvella-host as a user's script plays it (open, then the
// command); the quickest run of the same script over a TAB of 4 points gives the program's own
// start and end, which the "command" counter takes from the quickest run over the points. Side by
// side, gdal_translate -a_srs of the same map, which reads the same TAB and writes its points as
// GCPs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

extern char** environ;

namespace
{

namespace fs = std::filesystem;

constexpr char const kWorldMap[] = "/usr/share/xplanet/images/earth.jpg";
constexpr int kWidth = 2048;
constexpr int kHeight = 1024;

fs::path Folder(int points)
{
    fs::path const folder = fs::temp_directory_path() / ("orvella-ascs-" + std::to_string(::getpid())) /
                            std::to_string(points);
    fs::create_directories(folder);
    return folder;
}

// map.jpg, map.tab of the points (WGS 84, a little off the exact map) and the script.
fs::path Prepare(int points)
{
    fs::path const folder = Folder(points);
    fs::copy_file(kWorldMap, folder / "map.jpg", fs::copy_options::overwrite_existing);
    std::ofstream tab(folder / "map.tab");
    tab << "!table\n!version 300\n!charset WindowsLatin1\n\nDefinition Table\n  File \"map.jpg\"\n  Type \"RASTER\"\n";
    for (int i = 0; i < points; ++i)
    {
        int const x = static_cast<int>((static_cast<long long>(i) * 7919) % kWidth);
        int const y = static_cast<int>((static_cast<long long>(i) * 104729 / kWidth) % kHeight);
        double const X = -180.0 + x * 360.0 / kWidth + (i % 5) * 1e-4;
        double const Y = 90.0 - y * 180.0 / kHeight - (i % 3) * 1e-4;
        tab << "  (" << X << ", " << Y << ") (" << x << ", " << y << ") Label \"P" << i << "\"" << (i + 1 < points ? ",\n" : "\n");
    }
    tab << "CoordSys Earth Projection 1, 104\nUnits \"degree\"\n";
    std::ofstream(folder / "script.json")
        << "[{\"open\": \"" << (folder / "map.jpg").string() << "\"},"
        << " {\"event\": \"ASCS\", \"descriptor\": {\"CSIs\": \"GC\", \"CSCo\": \"WGS84_coordinate_system\"},"
        << " \"title\": \"Specify Coordinate System: WGS 84\"}]\n";
    return folder;
}

// Seconds the command took; negative when it did not end with 0.
double Run(std::vector<std::string> arguments, std::string const& log)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    auto const start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int const spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1.0;
    int status = 0;
    ::waitpid(child, &status, 0);
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

double HostRun(fs::path const& folder)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
    fs::remove_all(folder / "settings");
    return Run({ORVELLA_HOST_PROGRAM, "run", (folder / "script.json").string(), "--output", folder.string(), "--settings",
                (folder / "settings").string(), "--bundle", ORVELLA_STAGED_BUNDLE},
               (folder / "host.log").string());
}

void SpecifyCoordinateSystemOverATab(benchmark::State& state)
{
    int const points = static_cast<int>(state.range(0));
    fs::path const baseline = Prepare(4);
    fs::path const folder = Prepare(points);
    // The quickest of three runs: the machine's other work only ever adds to a run.
    double start = -1.0;
    for (int run = 0; run < 3; ++run)
    {
        double const seconds = HostRun(baseline);
        if (seconds >= 0.0 && (start < 0.0 || seconds < start))
            start = seconds;
    }
    double quickest = -1.0;
    for (auto _ : state)
    {
        double const seconds = HostRun(folder);
        if (seconds < 0.0 || start < 0.0)
        {
            state.SkipWithError(("orvella-host failed; see " + (folder / "host.log").string()).c_str());
            break;
        }
        state.SetIterationTime(seconds);
        if (quickest < 0.0 || seconds < quickest)
            quickest = seconds;
    }
    double const command = quickest - start;
    state.counters["points"] = points;
    state.counters["command s"] = command;
    state.counters["us per point"] = command * 1e6 / points;
}

void GdalTranslateAssignsTheSystem(benchmark::State& state)
{
    int const points = static_cast<int>(state.range(0));
    fs::path const folder = Prepare(points);
    for (auto _ : state)
    {
        double const seconds = Run({"gdal_translate", "-q", "-a_srs", "EPSG:4326", (folder / "map.jpg").string(),
                                    (folder / "gdal.tif").string()},
                                   (folder / "gdal.log").string());
        if (seconds < 0.0)
        {
            state.SkipWithError("gdal_translate failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["points"] = points;
}

} // namespace

BENCHMARK(SpecifyCoordinateSystemOverATab)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(GdalTranslateAssignsTheSystem)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
