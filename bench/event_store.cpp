// Events stored per second in the event database: each its own committed transaction, as the
// game stores them, synced to disk (the figure is mostly the disk's sync time).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/services/EventStore.h"

namespace {

void BM_EventStoreAppend(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("mf-bench-events-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        mf::EventStore store((dir / mf::EventStore::FILE_NAME).string());
        mf::StoredEvent e;
        e.kind = "design";
        e.name = "rv:attempt:get_bricks:25";
        for (auto _ : state) {
            e.gameTime += 0.016;
            benchmark::DoNotOptimize(store.Append(e));
        }
        state.SetItemsProcessed(state.iterations());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_EventStoreAppend)->Unit(benchmark::kMicrosecond);

}  // namespace
