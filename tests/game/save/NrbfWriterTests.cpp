#include "game/save/NrbfWriter.h"

#include <gtest/gtest.h>

#include "game/save/NrbfReader.h"
#include "game/save/SaveJson.h"
#include "game/save/SaveTestSupport.h"

namespace mf {
namespace {

// The first file of a new game: level 1, three new empty lists, the others absent.
TEST(NrbfWriter, NewGameMatchesTheReferenceFile) {
    Save save;
    save.currentLevel = 1;
    save.packetsUnlocked = SaveList<bool>();
    save.storePartsOwned = SaveList<bool>();
    save.baseUpgradeProgress = SaveList<std::int32_t>();
    EXPECT_EQ(WriteNrbf(save), test::ReadBinary(test::FixturePath("new_game.save")));
}

class WriteFromJson : public testing::TestWithParam<std::string> {};

TEST_P(WriteFromJson, MatchesTheReferenceFile) {
    const auto save = SaveFromJson(test::ReadText(test::FixturePath(GetParam() + ".json")));
    ASSERT_TRUE(save) << save.Error().Describe();
    EXPECT_EQ(WriteNrbf(*save), test::ReadBinary(test::FixturePath(GetParam() + ".save")));
}

// Lists built from values get no version history, so only these two are byte-exact from JSON.
INSTANTIATE_TEST_SUITE_P(Fixtures, WriteFromJson, testing::Values("new_game", "all_null_lists"));

class RoundTrip : public testing::TestWithParam<std::string> {};

// Read and written again, a reference file comes out byte for byte the same: capacities, stale
// entries, versions, shared empty arrays and id gaps included.
TEST_P(RoundTrip, IsByteExact) {
    const auto bytes = test::ReadBinary(test::FixturePath(GetParam() + ".save"));
    const auto save = ReadNrbf(bytes);
    ASSERT_TRUE(save) << save.Error().Describe();
    EXPECT_EQ(WriteNrbf(*save), bytes);
}

TEST_P(RoundTrip, FromJsonKeepsTheValues) {
    const std::string json = test::ReadText(test::FixturePath(GetParam() + ".json"));
    const auto save = SaveFromJson(json);
    ASSERT_TRUE(save) << save.Error().Describe();
    const auto back = ReadNrbf(WriteNrbf(*save));
    ASSERT_TRUE(back) << back.Error().Describe();
    EXPECT_EQ(SaveToJson(*back), json);
    EXPECT_TRUE(*back == *save);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RoundTrip, testing::ValuesIn(test::FIXTURES));

// A list filled by adding values has the capacity the reference runtime's list would have:
// the padded lists of completed_lists (10 -> 16, 38 -> 64, 27 -> 32, ...).
TEST(NrbfWriter, ListsFromValuesGetTheReferenceCapacity) {
    const auto file = ReadNrbf(test::ReadBinary(test::FixturePath("completed_lists.save")));
    const auto json = SaveFromJson(test::ReadText(test::FixturePath("completed_lists.json")));
    ASSERT_TRUE(file && json);
    EXPECT_EQ(json->packetsUnlocked->Capacity(), file->packetsUnlocked->Capacity());
    EXPECT_EQ(json->storePartsOwned->Capacity(), file->storePartsOwned->Capacity());
    EXPECT_EQ(json->carsOwned->Capacity(), file->carsOwned->Capacity());
    EXPECT_EQ(json->sidewalkProgress->Capacity(), file->sidewalkProgress->Capacity());
    EXPECT_EQ(json->attractionProgress->Capacity(), file->attractionProgress->Capacity());
    EXPECT_EQ(json->peopleRewardDates->Capacity(), file->peopleRewardDates->Capacity());
}

// Files the reference runtime wrote from lists made in other ways (copies, capacity
// constructors, removals, Clear) and with empty lists interleaved, which makes it share arrays
// and skip ids (tests/interop/SaveInterop.cs, `write-cases`).
class ReferenceCases : public testing::TestWithParam<std::string> {};

TEST_P(ReferenceCases, ReadGivesTheValuesAndWriteTheSameBytes) {
    const std::string base = test::FixturePath("reference/" + GetParam());
    const auto bytes = test::ReadBinary(base + ".save");
    const auto save = ReadNrbf(bytes);
    ASSERT_TRUE(save) << save.Error().Describe();
    EXPECT_EQ(SaveToJson(*save), test::ReadText(base + ".json"));
    EXPECT_EQ(WriteNrbf(*save), bytes);
}

INSTANTIATE_TEST_SUITE_P(Mono, ReferenceCases,
                         testing::Values("played", "interleaved", "all_empty", "sparse", "dates",
                                         "big"));

}  // namespace
}  // namespace mf
