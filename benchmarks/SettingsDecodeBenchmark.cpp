// Loading the editor's settings file when it holds 100,000 keys: one descriptor of that many keys,
// or that many entries of one key each. Decoding stays linear in the number of keys.

#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CRegistryFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kKeys = 100000;

Host::CRegistryFile::Entries OneDescriptorOfManyKeys(int keys)
{
    Host::CDescriptor descriptor;
    // Each key gets its own code, since offsets are added to 0x10000: 100,000 keys run from
    // 0x10000 to 0x2869F without a repeat.
    for (int key = 0; key < keys; ++key)
        descriptor.Put(static_cast<PIFourCC>(0x10000 + key), Host::CValue::Text("value " + std::to_string(key)));
    return {{"com.orvella.settings", descriptor}};
}

Host::CRegistryFile::Entries ManyEntriesOfOneKey(int keys)
{
    Host::CRegistryFile::Entries entries;
    for (int key = 0; key < keys; ++key)
    {
        Host::CDescriptor descriptor;
        descriptor.Put('Vl  ', Host::CValue::Integer(key));
        // The index in the name keeps the entries distinct, though each holds the same single key.
        entries.emplace_back("com.orvella.entry." + std::to_string(key), descriptor);
    }
    return entries;
}

// Builds and encodes the input once, before the loop, so that only decoding is timed. The maker is
// passed in, and the wrappers below fix it because a registered benchmark takes just the state.
void Decode(benchmark::State& state, Host::CRegistryFile::Entries (*make)(int))
{
    std::vector<char> const file = Host::CRegistryFile::Encode(make(static_cast<int>(state.range(0))));
    for (auto _ : state)
    {
        // Declared inside the loop, so freeing the decoded entries counts towards the time as
        // well.
        auto decoded = Host::CRegistryFile::Decode(file.data(), file.size());
        if (!decoded)
            state.SkipWithError("the encoded file did not decode");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
    state.counters["file bytes"] = static_cast<double>(file.size());
}

void DecodeOneDescriptor(benchmark::State& state)
{
    Decode(state, OneDescriptorOfManyKeys);
}

void DecodeManyEntries(benchmark::State& state)
{
    Decode(state, ManyEntriesOfOneKey);
}

// The whole load from disk, as the editor does it at start-up.
void LoadFromDisk(benchmark::State& state)
{
    // mkdtemp overwrites the six X's in place, so the string must be writable; afterwards it holds
    // the real folder name.
    std::string folder = "/tmp/orvella-settings-benchmark-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr)
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string const path = Host::CRegistryFile::PathIn(folder);
    std::vector<char> const file = Host::CRegistryFile::Encode(OneDescriptorOfManyKeys(static_cast<int>(state.range(0))));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loop reads it.
    std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
    for (auto _ : state)
    {
        Host::CRegistryFile::Entries entries;
        if (!Host::CRegistryFile::Load(path, entries))
            state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(entries);
    }
    // The file goes first, because rmdir removes only an empty folder.
    std::remove(path.c_str());
    ::rmdir(folder.c_str());
}

} // namespace

// Sizes ten times apart show the growth: linear decoding takes about ten times longer at each
// step.
BENCHMARK(DecodeOneDescriptor)->Arg(1000)->Arg(10000)->Arg(kKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeManyEntries)->Arg(kKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromDisk)->Arg(kKeys)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
