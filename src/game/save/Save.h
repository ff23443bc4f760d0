#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "game/save/DateTime.h"
#include "game/save/SaveList.h"

namespace mf {

// The player's progress as the save file holds it, members in the order of the file. A list
// that is absent from the file (a null reference) is an empty optional; filling the lists up
// to the lengths the game uses is the game manager's job, not the file's.
struct Save {
    std::int32_t currentLevel = 1;
    std::int32_t coins = 0;
    std::int32_t diamonds = 0;
    bool disableAds = false;
    bool disableVib = false;
    bool disableSounds = false;
    bool asked = false;
    bool agreed = false;
    bool rated = false;
    bool showPacket = false;
    std::optional<SaveList<bool>> packetsUnlocked;
    std::optional<SaveList<bool>> storePartsOwned;
    std::optional<SaveList<std::int32_t>> baseUpgradeProgress;
    std::optional<SaveList<bool>> petsOwned;
    std::optional<SaveList<bool>> petsPoolOwned;
    std::optional<SaveList<bool>> carsOwned;
    std::optional<SaveList<std::int32_t>> sidewalkProgress;
    std::optional<SaveList<std::int32_t>> attractionProgress;
    std::optional<SaveList<DateTime>> peopleRewardDates;
    std::int32_t nextUnlock = 0;

    // Equal in every respect the file records, list capacities and versions included.
    bool operator==(const Save&) const = default;
};

// The members in file order, by name, so that the file, its JSON form and the tests walk one
// table instead of spelling out twenty members each.
using SaveMemberField =
    std::variant<std::int32_t Save::*, bool Save::*, std::optional<SaveList<bool>> Save::*,
                 std::optional<SaveList<std::int32_t>> Save::*,
                 std::optional<SaveList<DateTime>> Save::*>;

struct SaveMember {
    std::string_view name;
    SaveMemberField field;
};

inline const std::array<SaveMember, 20> SAVE_MEMBERS = {{
    {"currentLevel", &Save::currentLevel},
    {"coins", &Save::coins},
    {"diamonds", &Save::diamonds},
    {"disableAds", &Save::disableAds},
    {"disableVib", &Save::disableVib},
    {"disableSounds", &Save::disableSounds},
    {"asked", &Save::asked},
    {"agreed", &Save::agreed},
    {"rated", &Save::rated},
    {"showPacket", &Save::showPacket},
    {"packetsUnlocked", &Save::packetsUnlocked},
    {"storePartsOwned", &Save::storePartsOwned},
    {"baseUpgradeProgress", &Save::baseUpgradeProgress},
    {"petsOwned", &Save::petsOwned},
    {"petsPoolOwned", &Save::petsPoolOwned},
    {"carsOwned", &Save::carsOwned},
    {"sidewalkProgress", &Save::sidewalkProgress},
    {"attractionProgress", &Save::attractionProgress},
    {"peopleRewardDates", &Save::peopleRewardDates},
    {"nextUnlock", &Save::nextUnlock},
}};

// Equal in the values a game reads: list entries in use, not capacity, version or stale
// entries.
bool SameValues(const Save& a, const Save& b);

}  // namespace mf
