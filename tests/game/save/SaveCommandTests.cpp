/*
 * Runs RunSaveCommand in-process, with string streams in place of standard input, output and
 * error, and checks the exit status together with the text or files that result. Status 0 goes
 * with success, 1 with a file or JSON that is refused, and 2 with a wrong command line.
 * SaveCommandTest gives each test its own folder for output, while expected bytes and JSON come
 * from the fixtures. The two long-list tests sit on either side of the size limit.
 */
#include "game/save/SaveCommand.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "game/save/SaveStore.h"
#include "game/save/SaveTestSupport.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// `input` stands for standard input. The streams are turned into strings after the call returns,
// so they hold all it printed.
CommandRun Command(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunSaveCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

class SaveCommandTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in the buffer itself, so it needs a writable string ending
        // in them. `dir` takes the name only once the folder exists.
        std::string pattern = std::string(MF_BINARY_DIR) + "/save-command-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
};

TEST_F(SaveCommandTest, DumpPrintsTheJson) {
    for (const std::string& name : test::FIXTURES) {
        const CommandRun run = Command({"dump", test::FixturePath(name + ".save")});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, test::ReadText(test::FixturePath(name + ".json")));
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(SaveCommandTest, WriteMakesTheFile) {
    const std::string file = dir + "/out.save";
    const CommandRun run =
        Command({"write", file}, test::ReadText(test::FixturePath("new_game.json")));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::ReadBinary(file), test::ReadBinary(test::FixturePath("new_game.save")));
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(SaveCommandTest, UnreadableFileGivesOneLineWithOffsetAndReason) {
    const std::string file = dir + "/cut.save";
    auto bytes = test::ReadBinary(test::FixturePath("new_game.save"));
    bytes.resize(100);
    fs::remove(file);
    {
        // The inner scope closes the stream, so the 100 bytes are flushed before dump opens the
        // file. The 4-byte name reported at offset 98 would need bytes up to at least 102.
        std::ofstream f(file, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), 100);
    }
    const CommandRun run = Command({"dump", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(
        run.err,
        "marrowfen save: " + file +
            ": offset 98: truncated: a class name of 4 bytes runs past the end of the file\n");
}

TEST_F(SaveCommandTest, MissingFile) {
    const CommandRun run = Command({"dump", dir + "/none.save"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "marrowfen save: " + dir + "/none.save: cannot open: No such file or directory\n");
}

TEST_F(SaveCommandTest, BadJsonLeavesTheFileAlone) {
    const std::string file = dir + "/keep.save";
    // A good file goes in first, so the refused write has something to lose.
    ASSERT_EQ(Command({"write", file}, test::ReadText(test::FixturePath("new_game.json"))).status,
              0);
    const CommandRun run = Command({"write", file}, "{\"currentLevel\": 2}");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "marrowfen save: JSON on standard input: member \"coins\" is missing\n");
    EXPECT_EQ(test::ReadBinary(file), test::ReadBinary(test::FixturePath("new_game.save")));
}

// new_game.json with `entries` zeros in the int list baseUpgradeProgress.
std::string NewGameWithLongList(std::int32_t entries) {
    std::string text = test::ReadText(test::FixturePath("new_game.json"));
    // Must match the fixture's spacing exactly: if it is not found, `replace` gets npos and
    // throws.
    const std::string empty = "\"baseUpgradeProgress\": []";
    // The first zero is already here and the loop adds the rest: 3 entries give [0,0,0]. `entries`
    // must be at least 1, as 0 would still give one zero.
    std::string list = "\"baseUpgradeProgress\": [0";
    list.reserve(list.size() + 2 * static_cast<std::size_t>(entries));
    for (std::int32_t i = 1; i < entries; ++i) list += ",0";
    list += "]";
    text.replace(text.find(empty), empty.size(), list);
    return text;
}

// The reader takes files up to 64 MiB. An int list of 2^23 + 1 entries grows to 2^24 slots,
// 64 MiB of entries alone; one of 2^23 entries fills its 2^23 slots, a 32 MiB file.
TEST_F(SaveCommandTest, WriteRefusesARecordTheReaderWouldRefuse) {
    const std::string file = dir + "/big.save";
    const CommandRun run = Command({"write", file}, NewGameWithLongList((1 << 23) + 1));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("marrowfen save: " + file + ": the record would take "),
              std::string::npos)
        << run.err;
    // 2^24 slots of 4 bytes are exactly 67108864, so the slots use up the whole limit and the rest
    // of the record goes over it.
    EXPECT_NE(run.err.find("more than the 67108864 a save file may have; nothing written\n"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(SaveCommandTest, WriteTakesTheLongestListThatFitsAndReadsItBack) {
    const std::string file = dir + "/long.save";
    const CommandRun run = Command({"write", file}, NewGameWithLongList(1 << 23));
    ASSERT_EQ(run.status, 0) << run.err;
    // The entries alone are exactly 32 MiB; what else the record holds makes the comparison
    // strict.
    EXPECT_GT(fs::file_size(file), std::uintmax_t{32} << 20);
    const auto save = SaveStore::ReadFile(file);
    ASSERT_TRUE(save) << save.Error().Describe();
    ASSERT_TRUE(save->baseUpgradeProgress);
    EXPECT_EQ(save->baseUpgradeProgress->Count(), 1 << 23);
}

TEST_F(SaveCommandTest, WriteIntoAMissingFolderFails) {
    const CommandRun run = Command({"write", dir + "/no/such.save"},
                                   test::ReadText(test::FixturePath("new_game.json")));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot create"), std::string::npos) << run.err;
}

TEST_F(SaveCommandTest, WrongCommandLineShowsUsage) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {"dump"}, {"load", "x"}, {"dump", "a", "b"}}) {
        const CommandRun run = Command(args);
        EXPECT_EQ(run.status, 2);
        // `rfind` from position 0 can match only at the start, so this is a prefix check.
        EXPECT_EQ(run.err.rfind("usage: marrowfen save dump FILE", 0), 0u) << run.err;
    }
}

}  // namespace
}  // namespace mf
