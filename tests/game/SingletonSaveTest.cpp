/*
 * Tests how the game manager reads, completes and writes the player's save, with files in a data
 * folder made for each test. A test puts files or failure hooks in place, creates the manager,
 * which loads and makes its first save while coming to life, and then looks at its fields, its
 * problem lines, the files or the scene it asked for. Anything meant to affect loading must
 * therefore be set up before CreateManager. The hooks sit in the static Singleton::storeOptions,
 * which the fixture resets around each test. Put-off saves depend on game time, which moves only
 * when a test calls Run or Frame.
 */
#include "GameTestSupport.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace mf::test {
namespace {

class SingletonSaveTest : public GameTest {};

// --- a new game -----------------------------------------------------------------------------

TEST_F(SingletonSaveTest, ANewPlayerStartsLevelOneWithThePacketChoice) {
    Singleton* gm = CreateManager();
    EXPECT_EQ(gm->currentLevel, 1);
    EXPECT_TRUE(gm->showPacket);
    ASSERT_EQ(gm->packetsUnlocked.Count(), 10);
    EXPECT_EQ(gm->packetsUnlocked.Values(), (std::vector<bool>{true, true, false, false, false,
                                                               false, false, false, false, false}));
    EXPECT_EQ(gm->newStorePart, -2);
    EXPECT_FALSE(gm->newParts.has_value());
}

TEST_F(SingletonSaveTest, TheFirstFileIsTheNewGameRecordByteForByte) {
    // No SaveGame call is needed: creating the manager without a file writes the first one. The
    // comparison is of raw bytes, so a change in the writer's layout fails here even if the values
    // still read back the same.
    CreateManager();
    EXPECT_EQ(ReadBytes(SavePath()), ReadBytes(Fixture("new_game.save")));
    const Save first = ReadSave();
    EXPECT_FALSE(first.showPacket) << "the packet choice is not saved";
    // An absent list is written as absent, although the manager in memory holds 8 entries for it.
    EXPECT_FALSE(first.petsOwned.has_value());
}

// The count is read through a function because the lists differ in element type (bool, integer,
// DateTime), so one member pointer could not serve them all.
struct ListLength {
    const char* name;
    std::function<std::int32_t(const Singleton&)> count;
    std::int32_t length;
};

// These are the lengths of the lists in the save, which are not the level's own counts:
// sidewalkProgress has 38 entries, while a base is checked for 36 sidewalks.
TEST_F(SingletonSaveTest, EveryListIsCompletedToItsLength) {
    Singleton* gm = CreateManager();
    const std::vector<ListLength> lists = {
        {"packetsUnlocked", [](const Singleton& s) { return s.packetsUnlocked.Count(); }, 10},
        {"storePartsOwned", [](const Singleton& s) { return s.storePartsOwned.Count(); }, 8},
        {"baseUpgradeProgress", [](const Singleton& s) { return s.baseUpgradeProgress.Count(); },
         8},
        {"petsOwned", [](const Singleton& s) { return s.petsOwned.Count(); }, 8},
        {"petsPoolOwned", [](const Singleton& s) { return s.petsPoolOwned.Count(); }, 8},
        {"carsOwned", [](const Singleton& s) { return s.carsOwned.Count(); }, 6},
        {"sidewalkProgress", [](const Singleton& s) { return s.sidewalkProgress.Count(); }, 38},
        {"attractionProgress", [](const Singleton& s) { return s.attractionProgress.Count(); }, 27},
        {"peopleRewardDates", [](const Singleton& s) { return s.peopleRewardDates.Count(); }, 26},
    };
    for (const ListLength& l : lists) EXPECT_EQ(l.count(*gm), l.length) << l.name;
}

// --- loading files --------------------------------------------------------------------------

TEST_F(SingletonSaveTest, AShortListIsPaddedAndALongOneKept) {
    // The file must be there before the manager is created, since that is when it is read.
    fs::copy_file(Fixture("long_lists.save"), SavePath());
    Singleton* gm = CreateManager();
    EXPECT_EQ(gm->packetsUnlocked.Values(), (std::vector<bool>{true, true, true, false, false,
                                                               false, false, false, false, false}));
    // The full length is 38, so a list of 40 shows that extra entries are not cut off; the last
    // one, at index 39, still has its value.
    EXPECT_EQ(gm->sidewalkProgress.Count(), 40);
    EXPECT_EQ(gm->sidewalkProgress[39], 40);
    EXPECT_EQ(gm->currentLevel, 64);
    EXPECT_TRUE(gm->showPacket) << "as the file has it";
}

TEST_F(SingletonSaveTest, AbsentPeopleDatesMakeEveryRewardAvailableAtOnce) {
    // Here the lists are null rather than short. The dates are then filled with the earliest
    // DateTime, so that any waiting time counts as over.
    fs::copy_file(Fixture("all_null_lists.save"), SavePath());
    Singleton* gm = CreateManager();
    ASSERT_EQ(gm->peopleRewardDates.Count(), 26);
    for (std::int32_t i = 0; i < 26; ++i) EXPECT_EQ(gm->peopleRewardDates[i], DateTime::Min());
}

TEST_F(SingletonSaveTest, AFileReadAndSavedAgainKeepsItsValuesAndItsListsShape) {
    fs::copy_file(Fixture("completed_lists.save"), SavePath());
    // Taken before the manager exists, because its own saves replace the file.
    const Save original = ReadSave();
    Singleton* gm = CreateManager();
    gm->SaveGame();
    Save again = ReadSave();
    EXPECT_EQ(again.coins, 0) << "emptied when the level opened";
    // Coins are the one value expected to differ, so they are put back and everything else can be
    // compared in one go.
    again.coins = original.coins;
    EXPECT_TRUE(SameValues(again, original));
    // The lists are written as the game holds them: same capacity and stale entries, and
    // the packet list counts the two entries set at load as modifications.
    EXPECT_EQ(again.packetsUnlocked->Capacity(), original.packetsUnlocked->Capacity());
    // Setting an entry raises the list's version even if the value stays the same. A load that
    // touched the list more or less often would show up here and change the written bytes.
    EXPECT_EQ(again.packetsUnlocked->Version(), original.packetsUnlocked->Version() + 2);
    // Storage covers the whole capacity, including entries beyond the count; comparing only the
    // values would miss a change there.
    EXPECT_EQ(again.sidewalkProgress->Storage(), original.sidewalkProgress->Storage());
    EXPECT_EQ(again.sidewalkProgress->Version(), original.sidewalkProgress->Version());
}

// Values a file may hold that the game never writes are brought into range at load.
struct RangeCase {
    // One field's value in the file and what the manager must make of it: `write` edits a default
    // Save, `check` looks at the loaded manager.
    const char* name;
    std::function<void(Save&)> write;
    std::function<void(const Singleton&)> check;
};

class SingletonLoadRange : public SingletonSaveTest,
                           public ::testing::WithParamInterface<RangeCase> {};

// Everything but the field under test keeps its default, so a wrong result points to that field's
// own limit.
TEST_P(SingletonLoadRange, BringsTheValueIntoRange) {
    Save save;
    GetParam().write(save);
    WriteSave(save);
    Singleton* gm = CreateManager();
    GetParam().check(*gm);
}

// Each limit is tried from outside and, for some fields, at a value that must stay: nextUnlock -1
// becomes 0, 7 becomes 3, and 3 is kept; diamonds stay within 0 to 1000000000. The smallest 32-bit
// integer is written as -2147483647 - 1 because 2147483648 does not fit the type before the minus
// is applied.
INSTANTIATE_TEST_SUITE_P(
    Values, SingletonLoadRange,
    ::testing::Values(
        RangeCase{"LevelZero", [](Save& s) { s.currentLevel = 0; },
                  [](const Singleton& g) {
                      EXPECT_EQ(g.currentLevel, 1);
                      EXPECT_EQ(g.currentLevelReal, 1);
                  }},
        RangeCase{"LevelNegative", [](Save& s) { s.currentLevel = -2147483647 - 1; },
                  [](const Singleton& g) { EXPECT_EQ(g.currentLevel, 1); }},
        RangeCase{"LevelHighIsKept", [](Save& s) { s.currentLevel = 1000; },
                  [](const Singleton& g) {
                      // The saved level is not capped at 1000, while currentLevelReal comes out as
                      // 10, so the two must not be mixed up.
                      EXPECT_EQ(g.currentLevel, 1000);
                      EXPECT_EQ(g.currentLevelReal, 10);
                  }},
        RangeCase{"NextUnlockNegative", [](Save& s) { s.nextUnlock = -1; },
                  [](const Singleton& g) { EXPECT_EQ(g.nextUnlock, 0); }},
        RangeCase{"NextUnlockAboveFull", [](Save& s) { s.nextUnlock = 7; },
                  [](const Singleton& g) { EXPECT_EQ(g.nextUnlock, 3); }},
        RangeCase{"NextUnlockFullIsKept", [](Save& s) { s.nextUnlock = 3; },
                  [](const Singleton& g) { EXPECT_EQ(g.nextUnlock, 3); }},
        RangeCase{"HouseProgressNegative",
                  [](Save& s) {
                      // Three entries cover both corrections: the negative ones become 0, the 3
                      // stays, and five zeros bring the list to its 8 entries.
                      s.baseUpgradeProgress = SaveList<std::int32_t>{-5, 3, -2147483647 - 1};
                  },
                  [](const Singleton& g) {
                      EXPECT_EQ(g.baseUpgradeProgress.Values(),
                                (std::vector<std::int32_t>{0, 3, 0, 0, 0, 0, 0, 0}));
                  }},
        RangeCase{"SidewalkProgressNegative",
                  [](Save& s) {
                      s.sidewalkProgress = SaveList<std::int32_t>{-1, 4};
                  },
                  [](const Singleton& g) {
                      EXPECT_EQ(g.sidewalkProgress[0], 0);
                      EXPECT_EQ(g.sidewalkProgress[1], 4);
                  }},
        RangeCase{"AttractionProgressNegative",
                  [](Save& s) {
                      s.attractionProgress = SaveList<std::int32_t>{7, -100};
                  },
                  [](const Singleton& g) {
                      EXPECT_EQ(g.attractionProgress[0], 7);
                      EXPECT_EQ(g.attractionProgress[1], 0);
                  }},
        RangeCase{"DiamondsNegative", [](Save& s) { s.diamonds = -2147483647 - 1; },
                  [](const Singleton& g) { EXPECT_EQ(g.diamonds, 0); }},
        RangeCase{"DiamondsAbsurd", [](Save& s) { s.diamonds = 2147483647; },
                  [](const Singleton& g) { EXPECT_EQ(g.diamonds, 1000000000); }},
        RangeCase{"DiamondsInRangeKept", [](Save& s) { s.diamonds = 37; },
                  [](const Singleton& g) { EXPECT_EQ(g.diamonds, 37); }},
        // The bricks of a file never reach a level: opening one empties them.
        RangeCase{"CoinsAbsurd", [](Save& s) { s.coins = 2147483647; },
                  [](const Singleton& g) { EXPECT_EQ(g.coins, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- unreadable files ------------------------------------------------------------------------

std::vector<fs::path> KeptAside(const fs::path& dir) {
    // Finds files by the ".corrupt-" in their names, directly in `dir`. The order of a directory
    // listing is unspecified, so callers should check the number before they rely on an index.
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            out.push_back(entry.path());
    return out;
}

TEST_F(SingletonSaveTest, AnUnreadableFileIsKeptAsideAndTheGameStartsNew) {
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
    WriteBytes(SavePath(), garbage);
    Singleton* gm = CreateManager();
    EXPECT_EQ(gm->currentLevel, 1);
    EXPECT_TRUE(gm->showPacket);
    EXPECT_FALSE(gm->saveProblems.empty());
    const auto kept = KeptAside(dataDir);
    // Stops the test here if nothing was kept, as kept[0] below would not exist.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), garbage) << "the player's file is never overwritten";
    // The damaged file has left the save path, and a new game's record stands in its place.
    EXPECT_EQ(ReadBytes(SavePath()), ReadBytes(Fixture("new_game.save")));
    Frame();
    EXPECT_EQ(requestedScenes, (std::vector<std::string>{"Level1"})) << "and the game starts";
}

TEST_F(SingletonSaveTest, AnUnreadableFileWithABackupStartsFromTheBackup) {
    Save backup;
    backup.currentLevel = 12;
    backup.diamonds = 30;
    WriteBytes(SaveStore::BackupPath(dataDir.string()), WriteNrbf(backup));
    // Half of a valid record: the beginning reads correctly and the data then ends early, unlike
    // the garbage above, which is wrong from its first byte.
    std::vector<std::uint8_t> truncated = WriteNrbf(backup);
    truncated.resize(truncated.size() / 2);
    WriteBytes(SavePath(), truncated);
    Singleton* gm = CreateManager();
    EXPECT_EQ(gm->currentLevel, 12);
    EXPECT_EQ(gm->diamonds, 30);
    EXPECT_FALSE(gm->showPacket) << "a file was read: no new-game packet";
    // The truncated save is the one file set aside; the backup that was read is not.
    EXPECT_EQ(KeptAside(dataDir).size(), 1u);
    Frame();
    EXPECT_EQ(requestedScenes, (std::vector<std::string>{"Level12"}));
}

// --- files the system refuses ---------------------------------------------------------------

std::vector<std::string> FolderListing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Sorted because directory order is unspecified; otherwise two listings of an unchanged folder
    // could differ.
    std::sort(names.begin(), names.end());
    return names;
}

// A save file the system will not hand over, and what the game plays instead.
struct RefusedCase {
    const char* name;
    bool mainRefused;   // else the backup is refused and there is no save file
    int expectedLevel;  // the backup's level 12, or a new game's 1
    // The lines expected from loading, in order. The test adds the line about progress not being
    // kept after them.
    std::vector<std::string> problems;
};

class SingletonRefusedFile : public SingletonSaveTest,
                             public ::testing::WithParamInterface<RefusedCase> {};

// The game plays on with what it could read, writes nothing over the file it could not, and
// says so once however often it saves.
TEST_P(SingletonRefusedFile, PlaysOnWithoutWritingAndSaysSoOnce) {
    Save backup;
    backup.currentLevel = 12;
    const std::string refused =
        GetParam().mainRefused ? SavePath().string() : SaveStore::BackupPath(dataDir.string());
    // The backup exists in both cases. The save itself is written only when it is the one to be
    // refused, so in the other case it is missing.
    WriteBytes(SaveStore::BackupPath(dataDir.string()), WriteNrbf(backup));
    if (GetParam().mainRefused) WriteBytes(SavePath(), WriteNrbf(backup));
    const auto listing = FolderListing(dataDir);
    // Reads through a plain stream, not through the store, so the hook set next does not affect
    // it.
    const auto refusedBytes = ReadBytes(refused);
    // A non-zero errno refuses that one path, and 0 lets the other reads go ahead. The path is
    // captured by value because the hook is kept in a static that is cleared only in TearDown,
    // after this function's locals are gone.
    Singleton::storeOptions.failRead = [refused](const std::string& path) {
        return path == refused ? EACCES : 0;
    };
    Singleton* gm = CreateManager();
    EXPECT_EQ(gm->currentLevel, GetParam().expectedLevel);
    EXPECT_TRUE(gm->progressNotKept);
    // There is now something worth saving. Two requests and a second of game time, longer than the
    // half-second delay of a put-off save, give a forbidden write every chance to happen.
    gm->diamonds = 5;
    gm->SaveGame();
    gm->SaveGame();
    Run(1.0);
    std::vector<std::string> problems = GetParam().problems;
    problems.push_back(Singleton::PROGRESS_NOT_KEPT_LINE);
    EXPECT_EQ(gm->saveProblems, problems) << "told once, and no line per save";
    EXPECT_EQ(FolderListing(dataDir), listing) << "nothing is written, moved or kept aside";
    EXPECT_EQ(ReadBytes(refused), refusedBytes);
    Frame();
    // Frames have already run by now, so just the first scene asked for is looked at.
    EXPECT_EQ(requestedScenes.front(), "Level" + std::to_string(GetParam().expectedLevel));
}

// With the save refused, the backup gives level 12. With no save and the backup refused, there is
// nothing to read and the game starts at level 1. "Permission denied" is the system's text for the
// EACCES the hook returns.
INSTANTIATE_TEST_SUITE_P(
    Files, SingletonRefusedFile,
    ::testing::Values(RefusedCase{"SaveRefusedBackupRead",
                                  true,
                                  12,
                                  {"gamesave.save: cannot read: Permission denied; left "
                                   "as it is"}},
                      RefusedCase{"BackupRefusedNoSave",
                                  false,
                                  1,
                                  {"gamesave.save is missing; reading its backup",
                                   "gamesave.save.bak: cannot read: Permission denied; "
                                   "left as it is"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingletonSaveTest, AFifoAtTheSavePathIsLeftAndNothingIsWritten) {
    // Opening a FIFO for reading normally waits until a writer appears, so a store that simply
    // opened this path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(SavePath().c_str(), 0644), 0);
    Singleton* gm = CreateManager();
    EXPECT_EQ(gm->currentLevel, 1);
    EXPECT_TRUE(gm->progressNotKept);
    gm->SaveGame();
    EXPECT_TRUE(fs::is_fifo(SavePath()));
    // The FIFO is the folder's whole content: no temporary file, backup or set-aside copy was left
    // next to it.
    EXPECT_EQ(FolderListing(dataDir), std::vector<std::string>{"gamesave.save"});
}

TEST_F(SingletonSaveTest, ProgressIsKeptWhenEveryFileReads) {
    Singleton* gm = CreateManager();
    EXPECT_FALSE(gm->progressNotKept);
    EXPECT_TRUE(gm->saveProblems.empty());
}

// --- saving -----------------------------------------------------------------------------------

TEST_F(SingletonSaveTest, ASaveAskedForDuringAnotherIsWrittenHalfASecondLater) {
    Singleton* gm = CreateManager();
    gm->diamonds = 42;
    // The flag is set by hand to play the part of a running save; nothing is really being written.
    gm->saving = true;  // another save is being written
    gm->SaveGame();
    gm->saving = false;
    // Clearing the flag does not trigger the waiting save, so the file still has the 0 from
    // creation.
    EXPECT_EQ(ReadSave().diamonds, 0);
    // Nine frames of 0.05 are not enough; the tenth, run below, reaches 0.5 and writes.
    Run(0.45);
    EXPECT_EQ(ReadSave().diamonds, 0);
    Run(0.05);
    EXPECT_EQ(ReadSave().diamonds, 42);
}

TEST_F(SingletonSaveTest, ASaveStillBlockedAtItsRetryTriesAgain) {
    Singleton* gm = CreateManager();
    gm->diamonds = 7;
    gm->saving = true;
    gm->SaveGame();
    // The retry comes due while the flag is still set. It must arrange another one, or the request
    // would be lost.
    Run(0.5);
    EXPECT_EQ(ReadSave().diamonds, 0);
    gm->saving = false;
    // The flag is free now, but the write still waits for the next retry, half a second after the
    // last.
    Run(0.5);
    EXPECT_EQ(ReadSave().diamonds, 7);
}

TEST_F(SingletonSaveTest, AFailedWriteKeepsThePreviousFileAndDoesNotBlockLaterSaves) {
    Singleton* gm = CreateManager();
    const auto before = ReadBytes(SavePath());
    // The failure comes while the temporary file is being written, before the save itself is
    // replaced.
    Singleton::storeOptions.failAt = [](SaveWriteStep step) {
        return step == SaveWriteStep::WriteTemp;
    };
    gm->diamonds = 9;
    gm->SaveGame();
    // If a failed write left this flag set, later saves would be put off as though another were
    // still running.
    EXPECT_FALSE(gm->saving);
    EXPECT_FALSE(gm->saveProblems.empty());
    EXPECT_EQ(ReadBytes(SavePath()), before);
    Singleton::storeOptions = {};
    gm->SaveGame();
    // No frame has run since SaveGame, so a save that had been put off would still show the old
    // value here.
    EXPECT_EQ(ReadSave().diamonds, 9) << "written at once, not put off";
}

// A folder that takes no files (the hook stands in for it: tests run as root): the game plays
// on, the player is told once, however many saves fail, and told again only after a save that
// worked.
TEST_F(SingletonSaveTest, SavesThatFailAreToldOnceAndTheGamePlaysOn) {
    Singleton* gm = CreateManager();
    ASSERT_FALSE(gm->progressNotKept);
    const auto before = ReadBytes(SavePath());
    // Counted first, so that the checks below concern only the lines added from here on.
    const std::size_t lines = gm->saveProblems.size();
    Singleton::storeOptions.failAt = [](SaveWriteStep step) {
        return step == SaveWriteStep::CreateTemp;
    };
    // Three failures with a different value each time add one line between them, and the last
    // value, 30, is what memory must hold.
    for (int coins : {10, 20, 30}) {
        gm->coins = coins;
        gm->SaveGame();
    }
    EXPECT_TRUE(gm->progressNotKept);
    ASSERT_EQ(gm->saveProblems.size(), lines + 1);
    EXPECT_EQ(gm->saveProblems.back(), "progress is not being kept: cannot create " +
                                           SavePath().string() +
                                           ".tmp-XXXXXX: " + std::strerror(EACCES));
    EXPECT_EQ(ReadBytes(SavePath()), before);
    EXPECT_EQ(gm->coins, 30) << "the progress stays in memory";

    Singleton::storeOptions = {};
    // A save that works clears the flag and also makes the next failure worth telling again.
    gm->SaveGame();
    EXPECT_FALSE(gm->progressNotKept);
    EXPECT_EQ(ReadSave().coins, 30);
    // Fails at another step than before. The two failed saves add one line, so the total is two
    // above the start: one for each run of failures.
    Singleton::storeOptions.failAt = [](SaveWriteStep step) { return step == SaveWriteStep::Lock; };
    gm->SaveGame();
    gm->SaveGame();
    EXPECT_TRUE(gm->progressNotKept);
    EXPECT_EQ(gm->saveProblems.size(), lines + 2);
}

TEST_F(SingletonSaveTest, AFirstSaveThatFailsIsToldAtCreation) {
    // Set before the manager exists, because the first save is made during its creation.
    Singleton::storeOptions.failAt = [](SaveWriteStep step) {
        return step == SaveWriteStep::WriteTemp;
    };
    Singleton* gm = CreateManager();
    EXPECT_TRUE(gm->progressNotKept);
    ASSERT_EQ(gm->saveProblems.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // line is left open.
    EXPECT_EQ(gm->saveProblems[0].rfind("progress is not being kept: cannot write ", 0), 0u)
        << gm->saveProblems[0];
    // A failed first write leaves nothing at the save path, not even a partial file.
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_EQ(gm->currentLevel, 1);
    Frame();
    EXPECT_EQ(requestedScenes, (std::vector<std::string>{"Level1"})) << "and the game starts";
}

TEST_F(SingletonSaveTest, AMissingDataFolderIsMadeForTheFirstSave) {
    fs::remove_all(dataDir);
    // Two levels are missing, the data folder and "nested" in it, so both have to be made. It lies
    // inside dataDir, so TearDown removes it too. SavePath() and ReadSave() look in dataDir
    // itself, which is why the path is spelled out below.
    Application::persistentDataPath = (dataDir / "nested").string();
    CreateManager();
    EXPECT_TRUE(fs::exists(SaveStore::SavePath((dataDir / "nested").string())));
}

// --- the app pause ------------------------------------------------------------------------

TEST_F(SingletonSaveTest, GoingToTheBackgroundSavesWhatIsInMemoryAndComingBackDoesNot) {
    Singleton* gm = CreateManager();
    gm->coins = 41;  // a change not saved yet
    // Coming back is tried first, while the file still has the 0 from creation; after the save
    // below, the two cases could not be told apart.
    engine.SetAppPaused(false);
    EXPECT_EQ(ReadSave().coins, 0) << "coming back writes nothing";
    // No frame runs before the file is read, so the save must be finished within this call.
    engine.SetAppPaused(true);
    EXPECT_EQ(ReadSave().coins, 41) << "a hidden tab or a phone's home screen may end the run";
}

}  // namespace
}  // namespace mf::test
