#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace mf {

// `marrowfen save dump FILE` prints the save file as JSON; `marrowfen save write FILE` reads
// that JSON from `in` and replaces FILE with it atomically. `args` are the words after "save".
// Exit status 0 on success, 1 when a file or the JSON cannot be read or written (one line on
// `err` naming the offset and the reason), 2 for a wrong command line.
int RunSaveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace mf
