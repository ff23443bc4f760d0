/*
 * Measures the process's memory, checks the save file against the running game, and copies that
 * file aside. The three functions share no state of their own; only CheckSave looks at the live
 * game, through Singleton::Instance. Failures come back in the results: a figure left at -1, a
 * filled problem, or false with an error text.
 */
#include "SimReport.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "game/Singleton.h"
#include "game/save/SaveJson.h"
#include "game/save/SaveStore.h"

#if defined(__SANITIZE_ADDRESS__)
#define MF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MF_ASAN 1
#endif
#endif
#if MF_ASAN
// AddressSanitizer's count of the bytes in use (its allocator interface, declared here since
// not every compiler installs the header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace mf {

MemoryUse MeasureMemory() {
    MemoryUse m;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        long long size = 0, resident = 0;
        // The kernel counts in pages: with 4096-byte pages, 1000 resident pages give 4000 KB.
        if (std::fscanf(f, "%lld %lld", &size, &resident) == 2)
            m.rssKb = resident * (::sysconf(_SC_PAGESIZE) / 1024);
        std::fclose(f);
    }
#if MF_ASAN
    m.heapBytes = std::int64_t(__sanitizer_get_current_allocated_bytes());
    m.counter = "asan";
#elif defined(__GLIBC__)
    const struct mallinfo2 info = ::mallinfo2();
    m.heapBytes = std::int64_t(info.uordblks + info.hblkhd);  // arenas and mapped blocks
#endif
    return m;
}

SaveCheck CheckSave(const std::string& dataDir) {
    SaveCheck check;
    Singleton* game = Singleton::Instance.get();
    const std::string state = game ? SaveToJson(game->BuildSave()) : std::string("null");
    check.state = nlohmann::ordered_json::parse(state, nullptr, false);
    const auto saved = SaveStore::ReadFile(SaveStore::SavePath(dataDir));
    if (!saved) {
        check.problem = saved.Error().Describe();
        return check;
    }
    check.readable = true;
    // Both sides pass through SaveToJson, so the file's own layout cannot cause a mismatch.
    // Without a game manager this stays false, even for a readable file.
    check.matches = game && SaveToJson(*saved) == state;
    return check;
}

bool KeepSaveCopy(const std::string& dataDir, const std::string& folder, int index,
                  std::string& error) {
    char name[32];
    // Index 7 gives level-0007.save; four digits is a minimum width, so 10000 keeps all five.
    std::snprintf(name, sizeof name, "level-%04d.save", index);
    std::error_code ec;
    // A folder that already exists leaves ec clear, so later levels can reuse it.
    std::filesystem::create_directories(folder, ec);
    if (!ec)
        std::filesystem::copy_file(SaveStore::SavePath(dataDir), folder + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) error = "cannot keep a copy of the save in " + folder + ": " + ec.message();
    return !ec;
}

}  // namespace mf
