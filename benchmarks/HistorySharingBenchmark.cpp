// What History costs on a large document: a rectangle selection, undo and redo on generated RGB
// documents of two sizes (their time must not grow with the image, since no pixels are copied);
// open then save of a 16384 x 8192 RGB TIFF side by side with gdal_translate of the same file; and
// the peak resident memory of open, select, crop, half size, two undos and save, measured in a
// fresh process of this program.

#include "Host/Engine/CDescriptor.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Documents/CImageFiles.h"
#include "Host/Engine/CReference.h"
#include "Host/Engine/CValue.h"
#include "Platform/Photoshop/PICodes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

using Host::CDescriptor;
using Host::CReference;
using Host::CValue;

constexpr int32_t kWidth = 16384;
constexpr int32_t kHeight = 8192;
constexpr char const* kPeakChild = "--peak-memory-child";

double ImageMiB(int64_t width, int64_t height)
{
    return static_cast<double>(width * height * 3) / (1024.0 * 1024.0);
}

// An RGB document whose every pixel differs from its neighbours, made without going through the
// per-sample accessors.
Host::CDocumentContent Generated(int32_t width, int32_t height)
{
    Host::CDocumentContent content = Host::CDocumentContent::Blank(width, height, 72.0, Host::kModeRGB, 8);
    for (int32_t plane = 0; plane < 3; ++plane)
    {
        uint8_t* samples = content.pixels.Plane(plane);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                samples[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                    static_cast<uint8_t>(x * (plane + 1) + y * (7 - plane));
    }
    return content;
}

CValue Reference(CReference::Part part)
{
    CReference reference;
    reference.Append(part);
    return CValue::Reference(reference);
}

// The editor's events, played as a plug-in plays them.
struct Editor
{
    PIResult Play(PIFourCC event, CDescriptor const& descriptor) { return engine.Play(event, &descriptor, kPIDialogSilent); }

    void Expect(PIResult result, char const* what)
    {
        if (result != kPINoError)
            throw std::runtime_error(std::string(what) + " failed with " + std::to_string(result));
    }

    void SelectRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        CDescriptor rectangle;
        rectangle.Put('Left', CValue::UnitFloat('#Pxl', left));
        rectangle.Put('Top ', CValue::UnitFloat('#Pxl', top));
        rectangle.Put('Rght', CValue::UnitFloat('#Pxl', right));
        rectangle.Put('Btom', CValue::UnitFloat('#Pxl', bottom));
        CDescriptor select;
        select.Put('null', Reference(CReference::Part::Property('Chnl', 'fsel')));
        select.Put('T   ', CValue::Object('Rctn', rectangle));
        Expect(Play('setd', select), "select");
    }

    void Step(PIFourCC direction)
    {
        CDescriptor step;
        step.Put('null', Reference(CReference::Part::Enumerated('HstS', 'Ordn', direction)));
        Expect(Play('slct', step), "history step");
    }

    void Open(std::string const& path)
    {
        CDescriptor open;
        open.Put('null', CValue::Alias(path));
        Expect(Play('Opn ', open), "open");
    }

    void Save(std::string const& path)
    {
        CDescriptor save;
        save.Put('As  ', CValue::Object('TIFF', CDescriptor{}));
        save.Put('In  ', CValue::Alias(path));
        Expect(Play('save', save), "save");
    }

    void Crop() { Expect(Play('Crop', CDescriptor{}), "crop"); }

    void HalfSize()
    {
        CDescriptor size;
        size.Put('Wdth', CValue::UnitFloat('#Prc', 50));
        size.Put('CnsP', CValue::Boolean(true));
        Expect(Play('ImgS', size), "image size");
    }

    void Close() { Expect(Play('Cls ', CDescriptor{}), "close"); }

    Host::CHostDocument& Active() { return *engine.Documents().Find(engine.Documents().Active()->id); }

    Host::CHostEditor engine;
};

// An editor with a generated document of the size open in it.
struct OpenDocument
{
    OpenDocument(int32_t width, int32_t height)
    {
        Host::CHostDocument record;
        record.title = "generated";
        Host::CDocumentEvents::OpenDocument(editor.engine, std::move(record), Generated(width, height), "Open");
    }

    // Whether the current state holds the very pixel planes of the one before it.
    bool SharesPixelsWithPrevious()
    {
        Host::CHistory const& history = editor.Active().history;
        Host::CHistory::State const* current = history.Current();
        Host::CHistory::State const* previous = history.At(history.CurrentIndex() - 1);
        if (current == nullptr || previous == nullptr || previous->snapshot)
            return false;
        for (int32_t plane = 0; plane < current->content->pixels.PlaneCount(); ++plane)
            if (!current->content->pixels.SharesPlane(plane, previous->content->pixels, plane))
                return false;
        return true;
    }

    Editor editor;
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({kWidth / 4, kHeight / 4})->Args({kWidth, kHeight})->UseManualTime()->Unit(benchmark::kMicrosecond);
}

void SizeCounters(benchmark::State& state, OpenDocument& document)
{
    state.counters["imageMiB"] = ImageMiB(state.range(0), state.range(1));
    state.counters["pixelsShared"] = document.SharesPixelsWithPrevious() ? 1 : 0;
}

// A new rectangle selection (a History state of its own); it is undone, untimed, to start again.
void RectangleSelection(benchmark::State& state)
{
    OpenDocument document(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    for (auto _ : state)
    {
        auto const start = Clock::now();
        document.editor.SelectRectangle(100, 100, 1100, 900);
        state.SetIterationTime(Seconds(start));
        SizeCounters(state, document);
        document.editor.Step('Prvs');
    }
}

void Undo(benchmark::State& state)
{
    OpenDocument document(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    document.editor.SelectRectangle(100, 100, 1100, 900);
    for (auto _ : state)
    {
        auto const start = Clock::now();
        document.editor.Step('Prvs');
        state.SetIterationTime(Seconds(start));
        document.editor.Step('Nxt ');
    }
    SizeCounters(state, document);
}

void Redo(benchmark::State& state)
{
    OpenDocument document(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    document.editor.SelectRectangle(100, 100, 1100, 900);
    for (auto _ : state)
    {
        document.editor.Step('Prvs');
        auto const start = Clock::now();
        document.editor.Step('Nxt ');
        state.SetIterationTime(Seconds(start));
    }
    SizeCounters(state, document);
}

// A folder of its own holding the generated TIFF, made once for the run.
class Files
{
public:
    static Files& Get()
    {
        static Files files;
        return files;
    }

    Files(Files const&) = delete;
    Files& operator=(Files const&) = delete;

    ~Files()
    {
        std::remove(Source().c_str());
        std::remove(Target().c_str());
        ::rmdir(m_folder.c_str());
    }

    std::string Source() const { return m_folder + "/generated.tif"; }
    std::string Target() const { return m_folder + "/saved.tif"; }

private:
    Files()
    {
        char pattern[] = "/tmp/orvella-history-benchmark-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        m_folder = pattern;
        Host::CImageFiles::Format const* tiff = Host::CImageFiles::FormatOfClass('TIFF');
        std::string error;
        if (!Host::CImageFiles::Write(Source(), Generated(kWidth, kHeight), *tiff, Host::CImageFiles::SaveOptions{}, error))
            throw std::runtime_error(error);
    }

    std::string m_folder;
};

// Runs the program with the arguments and waits for it; the child's peak resident memory in MiB.
// A child made by fork starts its count from this process's resident memory at that moment (not
// from its peak, as a vfork-style spawn would), which is small between the benchmarks.
double RunAndMeasure(std::vector<std::string> const& arguments)
{
    std::vector<char*> argv;
    for (std::string const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t const child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot run " + arguments[0]);
    if (child == 0)
    {
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed");
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

std::string ThisProgram()
{
    std::vector<char> path(4096, '\0');
    ssize_t const length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        throw std::runtime_error("cannot find this program");
    return std::string(path.data(), static_cast<std::size_t>(length));
}

void MemoryCounters(benchmark::State& state, double peakMiB)
{
    state.counters["peakMiB"] = peakMiB;
    state.counters["peakOfImage"] = peakMiB / ImageMiB(kWidth, kHeight);
}

// Open then save in this process: the time to compare with gdal_translate's.
void OpenThenSave(benchmark::State& state)
{
    Files& files = Files::Get();
    for (auto _ : state)
    {
        Editor editor;
        editor.Open(files.Source());
        editor.Save(files.Target());
        editor.Close();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 3);
    MemoryCounters(state, RunAndMeasure({ThisProgram(), kPeakChild, "open-save", files.Source(), files.Target()}));
}

void GdalTranslate(benchmark::State& state)
{
    Files& files = Files::Get();
    double peak = 0;
    for (auto _ : state)
        peak = RunAndMeasure({"/usr/bin/gdal_translate", "-q", "-of", "GTiff", files.Source(), files.Target()});
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 3);
    MemoryCounters(state, peak);
}

// Open, select, crop, half size, two undos and save, in a fresh process of this program.
void EditingSessionPeakMemory(benchmark::State& state)
{
    Files& files = Files::Get();
    double peak = 0;
    for (auto _ : state)
        peak = RunAndMeasure({ThisProgram(), kPeakChild, "edit", files.Source(), files.Target()});
    MemoryCounters(state, peak);
}

// The resident memory of this process, in MiB.
double ResidentMiB()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Twenty flips of a 4096 x 4096 RGB document with the History States option at 5 and 10: each
// flip's state keeps its own pixels, and past the limit the oldest states and their pixels go, so
// the memory the document holds after them is that of the states kept ("keptMiB" against
// "statesMiB", the states kept times the image) and does not grow with the flips.
void FlipsPastTheHistoryLimit(benchmark::State& state)
{
    constexpr int32_t kSide = 4096;
    auto const limit = static_cast<int32_t>(state.range(0));
    double kept = 0;
    std::size_t states = 0;
    for (auto _ : state)
    {
        double const before = ResidentMiB();
        {
            OpenDocument document(kSide, kSide);
            CDescriptor options;
            options.Put('HsSt', CValue::Integer(limit));
            CReference preference;
            preference.Append(CReference::Part::Property('Prpr', 'HstP'));
            preference.Append(CReference::Part::Enumerated('capp', 'Ordn', 'Trgt'));
            CDescriptor set;
            set.Put('null', CValue::Reference(preference));
            set.Put('T   ', CValue::Object('HstP', options));
            document.editor.Expect(document.editor.Play('setd', set), "History States");
            CDescriptor flip;
            flip.Put('null', Reference(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Frst')));
            flip.Put('Axis', CValue::Enumerated('Ornt', 'Hrzn'));
            for (int i = 0; i < 20; ++i)
                document.editor.Expect(document.editor.Play('Flip', flip), "flip");
            kept = ResidentMiB() - before;
            states = document.editor.Active().history.States().size();
        }
    }
    state.counters["statesKept"] = static_cast<double>(states);
    state.counters["keptMiB"] = kept;
    // The generated pixels of the snapshot, and a flipped copy for each state kept.
    state.counters["statesMiB"] = static_cast<double>(states + 1) * ImageMiB(kSide, kSide);
}

BENCHMARK(RectangleSelection)->Apply(Sizes);
BENCHMARK(Undo)->Apply(Sizes);
BENCHMARK(Redo)->Apply(Sizes);
BENCHMARK(OpenThenSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(GdalTranslate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(EditingSessionPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(FlipsPastTheHistoryLimit)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The work measured in a child process: "open-save" or "edit", from the file to the target.
int RunPeakChild(std::string const& work, std::string const& source, std::string const& target)
{
    Editor editor;
    editor.Open(source);
    if (work == "edit")
    {
        editor.SelectRectangle(kWidth / 8, kHeight / 8, kWidth * 5 / 8, kHeight * 5 / 8);
        editor.Crop();
        editor.HalfSize();
        editor.Step('Prvs');
        editor.Step('Prvs');
    }
    editor.Save(target);
    editor.Close();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], kPeakChild) == 0)
    {
        try
        {
            return RunPeakChild(argv[2], argv[3], argv[4]);
        }
        catch (std::exception const& failure)
        {
            std::fprintf(stderr, "%s\n", failure.what());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
