// Feeds arbitrary bytes to the save-file reader. It must refuse or accept without crashing;
// whatever it accepts must write, read back to the same record, and write the same bytes again,
// and survive the trip through its JSON form.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/save/NrbfReader.h"
#include "game/save/NrbfWriter.h"
#include "game/save/SaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto save = mf::ReadNrbf(std::span<const std::uint8_t>(data, size));
    if (!save) {
        if (save.Error().offset != mf::SaveError::NO_OFFSET && save.Error().offset > size)
            std::abort();
        return 0;
    }
    const auto written = mf::WriteNrbf(*save);
    const auto again = mf::ReadNrbf(written);
    if (!again || !(*again == *save)) std::abort();
    if (mf::WriteNrbf(*again) != written) std::abort();

    const std::string json = mf::SaveToJson(*save);
    const auto fromJson = mf::SaveFromJson(json);
    if (!fromJson || !mf::SameValues(*fromJson, *save) || mf::SaveToJson(*fromJson) != json) {
        std::abort();
    }
    return 0;
}
