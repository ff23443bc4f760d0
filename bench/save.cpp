// The save file's cost: writing and reading the completed_lists record in memory (the
// reference runtime's serialiser takes 69-80 us to write and 64-69 us to read it; we aim to be
// at least 30 times faster, a read below 2.1 us), and a whole save to disk with its flushes,
// temporary file, backup and rename. On the shared build machine (January 2027) a write takes
// 0.79 us and a read 1.58 us (median of 10), 87 and 40 times faster.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/save/NrbfReader.h"
#include "game/save/NrbfWriter.h"
#include "game/save/SaveStore.h"

namespace {

std::vector<std::uint8_t> CompletedLists() {
    std::ifstream f(std::string(MF_TEST_FIXTURES) + "/save/completed_lists.save", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

mf::Save CompletedSave() {
    const auto save = mf::ReadNrbf(CompletedLists());
    if (!save) std::abort();
    return *save;
}

void BM_SaveWriteInMemory(benchmark::State& state) {
    const mf::Save save = CompletedSave();
    for (auto _ : state) {
        auto bytes = mf::WriteNrbf(save);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 3115);
}
BENCHMARK(BM_SaveWriteInMemory);

void BM_SaveReadInMemory(benchmark::State& state) {
    const auto bytes = CompletedLists();
    for (auto _ : state) {
        auto save = mf::ReadNrbf(bytes);
        benchmark::DoNotOptimize(&save);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 3115);
}
BENCHMARK(BM_SaveReadInMemory);

// On the build folder's disk rather than /tmp, which may be memory where flushing costs nothing.
void BM_SaveWriteToDisk(benchmark::State& state) {
    const std::string dir = std::filesystem::current_path().string() + "/bench-save-store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const mf::Save save = CompletedSave();
    for (auto _ : state) {
        if (!mf::SaveStore::Write(dir, save)) state.SkipWithError("write failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveWriteToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
