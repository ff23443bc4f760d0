/*
 * Turns a save file into JSON on the output stream, or JSON from the input stream into a save
 * file. RunSaveCommand picks the direction from its arguments, and both helpers return the exit
 * status, 0 or 1. Writing parses, encodes and checks the size in memory first, so bad JSON or an
 * oversized record leaves the target file untouched.
 */
#include "game/save/SaveCommand.h"

#include <cstdint>
#include <istream>
#include <iterator>
#include <ostream>
#include <vector>

#include "game/save/NrbfWriter.h"
#include "game/save/SaveJson.h"
#include "game/save/SaveStore.h"

namespace mf {

namespace {

constexpr const char* USAGE =
    "usage: marrowfen save dump FILE          print the save file as JSON\n"
    "       marrowfen save write FILE < JSON  write the save file from JSON\n";

int Dump(const std::string& path, std::ostream& out, std::ostream& err) {
    const auto save = SaveStore::ReadFile(path);
    if (!save) {
        err << "marrowfen save: " << path << ": " << save.Error().Describe() << "\n";
        return 1;
    }
    out << SaveToJson(*save);
    // Buffered text may fail only when it is pushed out, so the flush must come before the stream
    // state decides the status.
    out.flush();
    return out ? 0 : 1;
}

int Write(const std::string& path, std::istream& in, std::ostream& err) {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto save = SaveFromJson(text);
    if (!save) {
        err << "marrowfen save: JSON on standard input: " << save.Error().Describe() << "\n";
        return 1;
    }
    // The reader refuses a file beyond this size, so such a file is never written.
    const std::vector<std::uint8_t> bytes = WriteNrbf(*save);
    if (bytes.size() > SaveStore::MAX_FILE_SIZE) {
        err << "marrowfen save: " << path << ": the record would take " << bytes.size()
            << " bytes, more than the " << SaveStore::MAX_FILE_SIZE
            << " a save file may have; nothing written\n";
        return 1;
    }
    std::string error;
    if (!SaveStore::WriteFileAtomically(path, bytes, &error)) {
        err << "marrowfen save: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    // The size is tested first, so args[0] is not read from an empty vector; "dump" without a path
    // falls through to the usage text and status 2.
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1], out, err);
    if (args.size() == 2 && args[0] == "write") return Write(args[1], in, err);
    err << USAGE;
    return 2;
}

}  // namespace mf
