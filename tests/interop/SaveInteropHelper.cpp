// The C++ side of the interop check with the reference runtime (see SaveInterop.cs):
//   save_interop_helper write-json DIR OUT    every DIR/NAME.json written as OUT/NAME.save
//   save_interop_helper rewrite DIR OUT       every DIR/NAME.save read and written as OUT/NAME.save
//   save_interop_helper check DIR             every DIR/NAME.save (from the reference runtime)
//                                             reads as DIR/NAME.json and writes back the same bytes
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "game/save/NrbfReader.h"
#include "game/save/NrbfWriter.h"
#include "game/save/SaveJson.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are on disk, which the exact comparisons in Check depend
// on. A file that cannot be opened yields an empty string, not an error.
std::string Slurp(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Bytes(const fs::path& path) {
    const std::string s = Slurp(path);
    return {s.begin(), s.end()};
}

// Replaces any existing file. If the open fails, the stream stays in a failed state, the write
// does nothing and the result is false.
bool Put(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// The extension includes its dot, and subdirectories are not searched. Directory iteration has no
// specified order, so the sort keeps the order of messages stable between runs.
std::vector<fs::path> Files(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() == extension) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// OUT must be neither DIR nor a parent of it, because it is deleted before the inputs are listed.
// A bad file is reported and counted, and the loop goes on to the next.
int WriteJson(const fs::path& dir, const fs::path& out) {
    // Start empty so that files of fixtures since removed are not checked.
    fs::remove_all(out);
    fs::create_directories(out);
    int failures = 0;
    for (const fs::path& json : Files(dir, ".json")) {
        const auto save = mf::SaveFromJson(Slurp(json));
        // The order matters: the save is dereferenced only once it is known to hold a value. The
        // stem drops the old extension, so new_game.json becomes new_game.save.
        if (!save || !Put(out / (json.stem().string() + ".save"), mf::WriteNrbf(*save))) {
            std::cerr << json << ": " << (save ? "cannot write" : save.Error().Describe()) << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

int Rewrite(const fs::path& dir, const fs::path& out) {
    // Start empty so that files of fixtures since removed are not checked.
    fs::remove_all(out);
    fs::create_directories(out);
    int failures = 0;
    for (const fs::path& file : Files(dir, ".save")) {
        const auto save = mf::ReadNrbf(Bytes(file));
        if (!save || !Put(out / file.filename(), mf::WriteNrbf(*save))) {
            std::cerr << file << ": " << (save ? "cannot write" : save.Error().Describe()) << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

int Check(const fs::path& dir) {
    int failures = 0, count = 0;
    for (const fs::path& file : Files(dir, ".save")) {
        ++count;
        const auto bytes = Bytes(file);
        const auto save = mf::ReadNrbf(bytes);
        if (!save) {
            std::cerr << "UNREADABLE " << file << ": " << save.Error().Describe() << "\n";
            ++failures;
            continue;
        }
        // replace_extension changes the path in place, so it works on a copy.
        const fs::path json = fs::path(file).replace_extension(".json");
        // This compares text, not parsed values, so a difference in spacing or member order in the
        // JSON also counts as a mismatch.
        if (mf::SaveToJson(*save) != Slurp(json)) {
            std::cerr << "MISMATCH " << file << "\n--- expected\n"
                      << Slurp(json) << "--- read\n"
                      << mf::SaveToJson(*save);
            ++failures;
        }
        // Runs even after a JSON mismatch, so one file can add two failures and the total can
        // exceed the number of files.
        if (mf::WriteNrbf(*save) != bytes) {
            std::cerr << "NOT BYTE-EXACT " << file << ": written again, the bytes differ\n";
            ++failures;
        }
    }
    std::cout << "checked " << count << " files from the reference runtime, " << failures
              << " failures\n";
    // Finding no files is a failure too, so an empty directory cannot pass as a successful check.
    return failures == 0 && count > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "write-json") return WriteJson(args[1], args[2]);
    if (args.size() == 3 && args[0] == "rewrite") return Rewrite(args[1], args[2]);
    if (args.size() == 2 && args[0] == "check") return Check(args[1]);
    std::cerr << "usage: save_interop_helper write-json DIR OUT | rewrite DIR OUT | check DIR\n";
    // Distinct from the 1 that the commands return for failed files.
    return 2;
}
