/*
 * Checks the JSON form of a save from both sides: what SaveToJson writes must come back unchanged
 * through SaveFromJson, and input that differs must be either accepted with equal values or
 * refused with a stated reason. The refusals are a table of single edits to new_game.json, each
 * applied to a fresh copy of the text, so one case cannot affect another. Several reasons quote a
 * line and column, which ties them to that fixture's layout.
 */
#include "game/save/SaveJson.h"

#include <gtest/gtest.h>

#include "game/save/SaveTestSupport.h"

namespace mf {
namespace {

TEST(SaveJson, ReadsBackWhatItWrites) {
    for (const std::string& name : test::FIXTURES) {
        const std::string text = test::ReadText(test::FixturePath(name + ".json"));
        const auto save = SaveFromJson(text);
        ASSERT_TRUE(save) << name << ": " << save.Error().Describe();
        // Text is compared, not values, so indentation, member order and number format count too.
        EXPECT_EQ(SaveToJson(*save), text) << name;
    }
}

TEST(SaveJson, AcceptsOtherLayoutAndMemberOrder) {
    std::string text = test::ReadText(test::FixturePath("all_null_lists.json"));
    const auto expected = SaveFromJson(text);
    ASSERT_TRUE(expected);
    // One line, members reversed.
    std::vector<std::string> lines;
    // Skips the opening brace and its newline; the loop stops at the closing brace, two characters
    // before the end. Each line is taken as one whole member, so a list spread over several lines
    // would break this. Members a and b, each on its own line, become {  "b": 2,  "a": 1}:
    // trailing commas are dropped here and put back between members below.
    std::size_t start = 2;
    while (start < text.size() - 2) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        if (line.back() == ',') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    std::string compact = "{";
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        compact += (it == lines.rbegin() ? "" : ",") + *it;
    }
    compact += "}";
    const auto save = SaveFromJson(compact);
    ASSERT_TRUE(save) << compact << "\n" << save.Error().Describe();
    // Values are compared this time, since the text differs by design.
    EXPECT_TRUE(*save == *expected);
}

// One edit and the refusal it must cause. `name` becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct BadInput {
    std::string name;
    // Only the first occurrence is replaced, so "{" means the brace that opens the file.
    std::string from;  // replaced in new_game.json
    std::string to;
    // A part of the message is enough; some cases leave out the tail.
    std::string reason;

    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const BadInput& b, std::ostream* os) { *os << b.name; }
};

class SaveJsonRefuses : public testing::TestWithParam<BadInput> {};

TEST_P(SaveJsonRefuses, WithAClearReason) {
    std::string text = test::ReadText(test::FixturePath("new_game.json"));
    const auto at = text.find(GetParam().from);
    // Without this check, a changed fixture would leave the edit with nowhere to go.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, GetParam().from.size(), GetParam().to);
    const auto save = SaveFromJson(text);
    ASSERT_FALSE(save);
    EXPECT_NE(save.Error().Describe().find(GetParam().reason), std::string::npos)
        << save.Error().Describe();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SaveJsonRefuses,
    testing::Values(
        BadInput{"NotJson", "{", "{{", "bad JSON: parse error at line 1, column 2"},
        BadInput{"NotAnObject", "{", "[{", "bad JSON"},
        BadInput{"MissingMember", "  \"coins\": 0,\n", "", "member \"coins\" is missing"},
        BadInput{"UnknownMember", "\"coins\": 0,", "\"coins\": 0, \"gems\": 1,",
                 "unknown member \"gems\""},
        BadInput{"RepeatedMember", "\"coins\": 0,", "\"coins\": 0, \"coins\": 5,",
                 "key \"coins\" appears twice"},
        BadInput{"IntOutOfRange", "\"coins\": 0", "\"coins\": 2147483648",
                 "coins must be a whole number from -2147483648 to 2147483647, not 2147483648"},
        BadInput{"IntAsFraction", "\"coins\": 0", "\"coins\": 1.5", "coins must be a whole number"},
        BadInput{"IntAsText", "\"coins\": 0", "\"coins\": \"0\"", "coins must be a whole number"},
        BadInput{"BoolAsNumber", "\"rated\": false", "\"rated\": 0", "rated must be true or false"},
        BadInput{"ListAsObject", "\"petsOwned\": null", "\"petsOwned\": {}",
                 "petsOwned must be an array or null"},
        BadInput{"WrongElement", "\"baseUpgradeProgress\": []",
                 "\"baseUpgradeProgress\": [1, true]",
                 "baseUpgradeProgress[1] must be a whole number"},
        BadInput{"DateWithoutKind", "\"peopleRewardDates\": null",
                 "\"peopleRewardDates\": [{\"ticks\": 5}]",
                 "peopleRewardDates[0] must be {\"ticks\": N, \"kind\": K}"},
        BadInput{"DateOfUnknownKind", "\"peopleRewardDates\": null",
                 "\"peopleRewardDates\": [{\"ticks\": 5, \"kind\": \"utc\"}]",
                 "peopleRewardDates[0] kind must be \"Utc\", \"Local\" or \"Unspecified\""},
        BadInput{"DateBeyondTheYear9999", "\"peopleRewardDates\": null",
                 "\"peopleRewardDates\": [{\"ticks\": 3155378976000000000, \"kind\": \"Utc\"}]",
                 "peopleRewardDates[0] ticks must be a whole number from 0 to 3155378975999999999"},
        BadInput{"NegativeTicks", "\"peopleRewardDates\": null",
                 "\"peopleRewardDates\": [{\"ticks\": -1, \"kind\": \"Utc\"}]",
                 "peopleRewardDates[0] ticks must be a whole number from 0"},
        BadInput{"TrailingText", "}\n", "} x", "bad JSON"},
        BadInput{"NumberBeyondADouble", "\"coins\": 0", "\"coins\": 1e400",
                 "bad JSON: number out of range at line 3, column 12: '1e400'"},
        BadInput{"NegativeNumberBeyondADouble", "\"diamonds\": 0", "\"diamonds\": -1e999",
                 "bad JSON: number out of range at line 4, column 15: '-1e999'"},
        BadInput{"Int32GivenThreeBillion", "\"coins\": 0", "\"coins\": 3000000000",
                 "coins must be a whole number from -2147483648 to 2147483647, not 3000000000"},
        BadInput{"Int32GivenThreeBillionAsExponent", "\"coins\": 0", "\"coins\": 3e9",
                 "coins must be a whole number"},
        BadInput{"Int32BelowItsRange", "\"coins\": 0", "\"coins\": -2147483649",
                 "coins must be a whole number from -2147483648 to 2147483647, not -2147483649"},
        BadInput{"BeyondAnInt64", "\"coins\": 0", "\"coins\": 18446744073709551615",
                 "coins must be a whole number from -2147483648 to 2147483647"},
        BadInput{"BeyondAnUnsigned64", "\"coins\": 0", "\"coins\": 18446744073709551616",
                 "coins must be a whole number from -2147483648 to 2147483647"},
        BadInput{"TicksBeyondAnInt64", "\"peopleRewardDates\": null",
                 "\"peopleRewardDates\": [{\"ticks\": 9223372036854775808, \"kind\": \"Utc\"}]",
                 "peopleRewardDates[0] ticks must be a whole number from 0 to 3155378975999999999"},
        BadInput{"ListEntryBeyondADouble", "\"baseUpgradeProgress\": []",
                 "\"baseUpgradeProgress\": [1, 1e400]",
                 "bad JSON: number out of range at line 14, column 30: '1e400'"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace mf
