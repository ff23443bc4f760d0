#include "game/save/SaveCommand.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "game/save/SaveTestSupport.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

CommandRun Command(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunSaveCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

class SaveCommandTest : public testing::Test {
protected:
    void SetUp() override {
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
    ASSERT_EQ(Command({"write", file}, test::ReadText(test::FixturePath("new_game.json"))).status,
              0);
    const CommandRun run = Command({"write", file}, "{\"currentLevel\": 2}");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "marrowfen save: JSON on standard input: member \"coins\" is missing\n");
    EXPECT_EQ(test::ReadBinary(file), test::ReadBinary(test::FixturePath("new_game.save")));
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
        EXPECT_EQ(run.err.rfind("usage: marrowfen save dump FILE", 0), 0u) << run.err;
    }
}

}  // namespace
}  // namespace mf
