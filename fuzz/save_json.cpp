// Feeds arbitrary text to the save JSON reader (`marrowfen save write`). It must refuse or accept
// without crashing; whatever it accepts must print back to JSON that reads to the same values,
// and survive the trip through the binary file.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/save/NrbfReader.h"
#include "game/save/NrbfWriter.h"
#include "game/save/SaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto save = mf::SaveFromJson(text);
    if (!save) {
        if (save.Error().reason.empty()) std::abort();
        if (save.Error().offset != mf::SaveError::NO_OFFSET && save.Error().offset > size)
            std::abort();
        return 0;
    }
    const std::string json = mf::SaveToJson(*save);
    const auto again = mf::SaveFromJson(json);
    if (!again || !(*again == *save) || mf::SaveToJson(*again) != json) std::abort();

    const auto bytes = mf::WriteNrbf(*save);
    const auto read = mf::ReadNrbf(bytes);
    if (!read || !mf::SameValues(*read, *save) || mf::WriteNrbf(*read) != bytes) std::abort();
    return 0;
}
