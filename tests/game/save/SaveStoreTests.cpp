#include "game/save/SaveStore.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "game/save/NrbfWriter.h"
#include "game/save/SaveTestSupport.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

class SaveStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::string(MF_BINARY_DIR) + "/save-store-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        older.currentLevel = 4;
        older.packetsUnlocked = SaveList<bool>{true, true};
        newer = older;
        newer.currentLevel = 5;
        newer.packetsUnlocked->Set(1, false);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Main() const { return SaveStore::SavePath(dir); }
    std::string Backup() const { return SaveStore::BackupPath(dir); }

    void Put(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Files of the folder other than the save, its backup and the writers' lock.
    std::vector<std::string> Others() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name != "gamesave.save" && name != "gamesave.save.bak" &&
                name != "gamesave.save.lock")
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // 2025-01-02 03:04:05 UTC
    SaveStoreOptions Clock() const {
        SaveStoreOptions o;
        o.clock = [] {
            return std::chrono::system_clock::time_point{std::chrono::seconds{1735787045}};
        };
        return o;
    }

    std::string dir;
    Save older;
    Save newer;
    const std::vector<std::uint8_t> corrupt = {0, 1, 0, 0, 0, 0xff, 0xff};
};

TEST_F(SaveStoreTest, WrittenSaveLoadsFromTheMainFile) {
    std::string error;
    ASSERT_TRUE(SaveStore::Write(dir, older, &error)) << error;
    const SaveLoadResult loaded = SaveStore::Load(dir);
    EXPECT_EQ(loaded.source, SaveSource::Main);
    ASSERT_TRUE(loaded.save);
    EXPECT_TRUE(*loaded.save == older);
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_TRUE(Others().empty()) << "no temporary file is left behind";
}

TEST_F(SaveStoreTest, TheReplacedFileBecomesTheBackup) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    ASSERT_TRUE(SaveStore::Write(dir, newer));
    EXPECT_TRUE(*SaveStore::ReadFile(Main()) == newer);
    EXPECT_TRUE(*SaveStore::ReadFile(Backup()) == older);
}

// 2^23 + 1 ints grow to 2^24 slots: 64 MiB of entries alone, more than the reader takes.
TEST_F(SaveStoreTest, ARecordTheReaderWouldRefuseIsNotWrittenOverTheSave) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    Save huge = newer;
    huge.baseUpgradeProgress = SaveList<std::int32_t>{};
    for (int i = 0; i < (1 << 23) + 1; ++i) huge.baseUpgradeProgress->Add(i);
    std::string error;
    EXPECT_FALSE(SaveStore::Write(dir, huge, &error));
    EXPECT_NE(error.find("more than a save file may have; nothing written"), std::string::npos)
        << error;
    EXPECT_TRUE(*SaveStore::ReadFile(Main()) == older);
    EXPECT_FALSE(fs::exists(Backup()));
}

TEST_F(SaveStoreTest, NoFilesMeansANewGame) {
    const SaveLoadResult loaded = SaveStore::Load(dir + "/not-created-yet");
    EXPECT_EQ(loaded.source, SaveSource::NewGame);
    EXPECT_FALSE(loaded.save);
    EXPECT_TRUE(loaded.problems.empty());
}

class SaveStoreFailedStep : public SaveStoreTest,
                            public testing::WithParamInterface<SaveWriteStep> {};

// Whatever step fails, the write reports it and the previous file still reads as it was.
TEST_P(SaveStoreFailedStep, LeavesTheOldFileReadable) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    ASSERT_TRUE(SaveStore::Write(dir, older));
    SaveStoreOptions options;
    options.failAt = [](SaveWriteStep step) { return step == GetParam(); };
    std::string error;
    EXPECT_FALSE(SaveStore::Write(dir, newer, &error, options));
    EXPECT_FALSE(error.empty());
    const auto main = SaveStore::ReadFile(Main());
    ASSERT_TRUE(main) << main.Error().Describe();
    EXPECT_TRUE(*main == older);
    EXPECT_TRUE(*SaveStore::ReadFile(Backup()) == older);
    EXPECT_TRUE(Others().empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveStoreFailedStep,
                         testing::Values(SaveWriteStep::Lock, SaveWriteStep::CreateTemp,
                                         SaveWriteStep::WriteTemp, SaveWriteStep::SyncTemp,
                                         SaveWriteStep::Backup, SaveWriteStep::Replace));

// Once the new file is in place, a failing folder flush is still reported: the write may not
// survive a power loss. Both files read.
TEST_F(SaveStoreTest, FailedFolderFlushIsReported) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    SaveStoreOptions options;
    options.failAt = [](SaveWriteStep step) { return step == SaveWriteStep::SyncFolder; };
    std::string error;
    EXPECT_FALSE(SaveStore::Write(dir, newer, &error, options));
    EXPECT_NE(error.find("cannot flush folder"), std::string::npos) << error;
    EXPECT_TRUE(*SaveStore::ReadFile(Main()) == newer);
    EXPECT_TRUE(*SaveStore::ReadFile(Backup()) == older);
}

// A real write that the system cuts short: the file size limit stops the temporary file after
// 16 bytes (each writer has a temporary file of its own, so no fixed name can be made a device).
TEST_F(SaveStoreTest, AWriteTheSystemCutsShortLeavesTheOldFile) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    const auto before = test::ReadBinary(Main());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 16;
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = SaveStore::Write(dir, newer, &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(written);
    EXPECT_EQ(error.rfind("cannot write " + Main() + ".tmp-", 0), 0u) << error;
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_EQ(test::ReadBinary(Main()), before);
    EXPECT_TRUE(Others().empty());
}

TEST_F(SaveStoreTest, UnwritableFolderLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    ASSERT_TRUE(SaveStore::Write(dir, older));
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    const bool written = SaveStore::Write(dir, newer, &error);
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find(std::strerror(EACCES)), std::string::npos) << error;
    EXPECT_TRUE(*SaveStore::ReadFile(Main()) == older);
    EXPECT_TRUE(Others().empty());
}

// A folder where the lock file goes cannot be opened, even by root: nothing is written.
TEST_F(SaveStoreTest, ALockThatCannotBeTakenLeavesTheOldFile) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    fs::remove(Main() + ".lock");
    fs::create_directory(Main() + ".lock");
    std::string error;
    EXPECT_FALSE(SaveStore::Write(dir, newer, &error));
    EXPECT_EQ(error, "cannot create " + Main() + ".lock: " + std::strerror(EISDIR));
    EXPECT_FALSE(SaveStore::WriteFileAtomically(Main(), WriteNrbf(newer), &error));
    EXPECT_TRUE(*SaveStore::ReadFile(Main()) == older);
    EXPECT_TRUE(Others().empty());
}

TEST_F(SaveStoreTest, UnreadableFileIsKeptAsideAndTheBackupUsed) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    ASSERT_TRUE(SaveStore::Write(dir, older));
    Put(Main(), corrupt);
    const SaveLoadResult loaded = SaveStore::Load(dir, Clock());
    EXPECT_EQ(loaded.source, SaveSource::Backup);
    ASSERT_TRUE(loaded.save);
    EXPECT_TRUE(*loaded.save == older);
    ASSERT_EQ(loaded.problems.size(), 2u);
    EXPECT_EQ(loaded.problems[0],
              "gamesave.save: offset 5: truncated: the file ends after 7 bytes, inside the stream "
              "header");
    EXPECT_EQ(loaded.problems[1], "kept it as gamesave.save.corrupt-20250102T030405Z");
    EXPECT_EQ(Others(), std::vector<std::string>{"gamesave.save.corrupt-20250102T030405Z"});
    EXPECT_EQ(test::ReadBinary(dir + "/gamesave.save.corrupt-20250102T030405Z"), corrupt);
}

TEST_F(SaveStoreTest, UnreadableFileWithoutBackupStartsANewGame) {
    Put(Main(), corrupt);
    const SaveLoadResult first = SaveStore::Load(dir, Clock());
    EXPECT_EQ(first.source, SaveSource::NewGame);
    // The new game's save goes in place of the moved file; a second broken file the same second
    // gets a name of its own.
    Put(Main(), corrupt);
    SaveStore::Load(dir, Clock());
    EXPECT_EQ(Others(), (std::vector<std::string>{"gamesave.save.corrupt-20250102T030405Z",
                                                  "gamesave.save.corrupt-20250102T030405Z-2"}));
}

TEST_F(SaveStoreTest, UnreadableBackupIsKeptAsideToo) {
    Put(Main(), corrupt);
    Put(Backup(), corrupt);
    const SaveLoadResult loaded = SaveStore::Load(dir, Clock());
    EXPECT_EQ(loaded.source, SaveSource::NewGame);
    EXPECT_EQ(Others(), (std::vector<std::string>{"gamesave.save.bak.corrupt-20250102T030405Z",
                                                  "gamesave.save.corrupt-20250102T030405Z"}));
}

TEST_F(SaveStoreTest, MissingFileFallsBackToTheBackup) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    ASSERT_TRUE(SaveStore::Write(dir, newer));
    fs::remove(Main());
    const SaveLoadResult loaded = SaveStore::Load(dir);
    EXPECT_EQ(loaded.source, SaveSource::Backup);
    EXPECT_TRUE(*loaded.save == older);
    EXPECT_EQ(loaded.problems,
              std::vector<std::string>{"gamesave.save is missing; reading its backup"});
}

// The rule holds for writes too: an unreadable file in the way is moved aside, not replaced,
// and if it cannot be moved nothing is written.
TEST_F(SaveStoreTest, WriteNeverOverwritesAnUnreadableFile) {
    Put(Main(), corrupt);
    ASSERT_TRUE(SaveStore::Write(dir, newer, nullptr, Clock()));
    EXPECT_TRUE(*SaveStore::ReadFile(Main()) == newer);
    EXPECT_FALSE(fs::exists(Backup())) << "an unreadable file never becomes the backup";
    EXPECT_EQ(test::ReadBinary(dir + "/gamesave.save.corrupt-20250102T030405Z"), corrupt);
}

TEST_F(SaveStoreTest, UnreadableFileThatCannotBeMovedIsNotOverwritten) {
    Put(Main(), corrupt);
    SaveStoreOptions options = Clock();
    options.failAt = [](SaveWriteStep step) { return step == SaveWriteStep::MoveAside; };
    const SaveLoadResult loaded = SaveStore::Load(dir, options);
    EXPECT_EQ(loaded.source, SaveSource::NewGame);
    ASSERT_EQ(loaded.problems.size(), 2u);
    EXPECT_NE(loaded.problems[1].find("cannot move aside"), std::string::npos);
    std::string error;
    EXPECT_FALSE(SaveStore::Write(dir, newer, &error, options));
    EXPECT_EQ(test::ReadBinary(Main()), corrupt);
}

TEST_F(SaveStoreTest, ReadFileNamesTheProblem) {
    EXPECT_EQ(SaveStore::ReadFile(dir + "/none").Error().Describe(),
              "cannot open: No such file or directory");
    EXPECT_EQ(SaveStore::ReadFile(dir).Error().Describe(), "not a regular file");
}

// --- writers at the same time ------------------------------------------------------------

TEST_F(SaveStoreTest, ATemporaryFileHasANameOfItsOwn) {
    std::vector<std::string> during;
    SaveStoreOptions options;
    options.failAt = [&](SaveWriteStep step) {
        if (step == SaveWriteStep::SyncTemp) during = Others();
        return false;
    };
    ASSERT_TRUE(SaveStore::Write(dir, older, nullptr, options));
    ASSERT_EQ(during.size(), 1u);
    EXPECT_TRUE(std::regex_match(during[0], std::regex(R"(gamesave\.save\.tmp-[A-Za-z0-9]{6})")))
        << during[0];
    EXPECT_TRUE(Others().empty());
}

// Two writers at once on one file (threads here; processes in the launcher's race test), one
// through the game's write and one through the file tool's, while a third thread reads: every
// write succeeds, every read finds one whole record, and the file and its backup end as one
// of the two.
TEST_F(SaveStoreTest, TwoWritersAtOnceBothSucceedAndOnlyWholeRecordsAreSeen) {
    constexpr int ROUNDS = 200;
    const std::vector<std::uint8_t> newerBytes = WriteNrbf(newer);
    std::atomic<int> failed{0};
    std::atomic<int> writing{2};
    std::string firstError;
    auto note = [&](bool ok, const std::string& error) {
        if (!ok && failed++ == 0) firstError = error;
    };
    std::thread game([&] {
        for (int i = 0; i < ROUNDS; ++i) {
            std::string error;
            note(SaveStore::Write(dir, older, &error), error);
        }
        --writing;
    });
    std::thread tool([&] {
        for (int i = 0; i < ROUNDS; ++i) {
            std::string error;
            note(SaveStore::WriteFileAtomically(Main(), newerBytes, &error), error);
        }
        --writing;
    });
    int reads = 0;
    int broken = 0;
    while (writing > 0) {
        if (!fs::exists(Main())) continue;
        const auto read = SaveStore::ReadFile(Main());
        ++reads;
        if (!read || !(*read == older || *read == newer)) ++broken;
    }
    game.join();
    tool.join();
    EXPECT_EQ(failed, 0) << firstError;
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    const auto main = SaveStore::ReadFile(Main());
    ASSERT_TRUE(main);
    EXPECT_TRUE(*main == older || *main == newer);
    const auto backup = SaveStore::ReadFile(Backup());
    ASSERT_TRUE(backup);
    EXPECT_TRUE(*backup == older || *backup == newer);
    EXPECT_TRUE(Others().empty());
}

// A writer that starts while another is at work gets in after it: its record is the one left.
TEST_F(SaveStoreTest, AWriterThatComesSecondWaitsAndItsRecordIsKept) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    Save third = newer;
    third.coins = 77;
    std::thread second;
    bool secondWrote = false;
    SaveStoreOptions options;
    options.failAt = [&](SaveWriteStep step) {
        if (step == SaveWriteStep::SyncTemp)
            second = std::thread([&] { secondWrote = SaveStore::Write(dir, third); });
        return false;
    };
    EXPECT_TRUE(SaveStore::Write(dir, newer, nullptr, options));
    second.join();
    EXPECT_TRUE(secondWrote);
    EXPECT_TRUE(*SaveStore::ReadFile(Main()) == third);
    EXPECT_TRUE(*SaveStore::ReadFile(Backup()) == newer);
}

// One that cannot wait any longer gives up, says so, and changes nothing.
TEST_F(SaveStoreTest, AWriterThatCannotGetTheLockSaysSoAndChangesNothing) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    SaveStoreOptions impatient;
    impatient.lockWait = std::chrono::milliseconds(0);
    std::string gameError;
    std::string toolError;
    bool gameWrote = true;
    bool toolWrote = true;
    SaveStoreOptions options;
    options.failAt = [&](SaveWriteStep step) {
        if (step == SaveWriteStep::SyncTemp) {
            gameWrote = SaveStore::Write(dir, older, &gameError, impatient);
            toolWrote =
                SaveStore::WriteFileAtomically(Main(), WriteNrbf(older), &toolError, impatient);
        }
        return false;
    };
    std::string error;
    ASSERT_TRUE(SaveStore::Write(dir, newer, &error, options)) << error;
    const std::string expected = "cannot lock " + Main() + ".lock: another writer still holds it";
    EXPECT_FALSE(gameWrote);
    EXPECT_EQ(gameError, expected);
    EXPECT_FALSE(toolWrote);
    EXPECT_EQ(toolError, expected);
    EXPECT_TRUE(*SaveStore::ReadFile(Main()) == newer);
    EXPECT_TRUE(*SaveStore::ReadFile(Backup()) == older);
    EXPECT_TRUE(Others().empty());
}

// Only the temporary files of this save (its prefix and six characters) that are regular files
// are removed; nothing else in the folder is touched.
TEST_F(SaveStoreTest, TemporaryFilesLeftByAWriterThatDiedAreRemoved) {
    for (const char* name :
         {"gamesave.save.tmp-Ab12Cd", "gamesave.save.tmp", "gamesave.save.tmp-Ab12",
          "gamesave.save.tmp-Ab12Cde", "gamesave.save.bak.tmp-Ab12Cd"})
        Put(dir + "/" + name, corrupt);
    fs::create_directory(dir + "/gamesave.save.tmp-folder");
    ASSERT_TRUE(SaveStore::Write(dir, older));
    EXPECT_EQ(Others(),
              (std::vector<std::string>{"gamesave.save.bak.tmp-Ab12Cd", "gamesave.save.tmp-Ab12",
                                        "gamesave.save.tmp-Ab12Cde", "gamesave.save.tmp-folder"}));
    EXPECT_TRUE(*SaveStore::ReadFile(Main()) == older);
}

// --- what is not a save file is never replaced -----------------------------------------------

struct NotAFile {
    const char* kind;
    // Makes it at `path`; false where this user cannot.
    std::function<bool(const std::string& path, const std::string& dir)> make;
};

class SaveStoreNotAFile : public SaveStoreTest, public testing::WithParamInterface<NotAFile> {
protected:
    // The type of what is at the path, and the bytes behind it when it is a link.
    std::pair<mode_t, std::vector<std::uint8_t>> Look() const {
        struct stat st {};
        EXPECT_EQ(::lstat(Main().c_str(), &st), 0);
        std::vector<std::uint8_t> bytes;
        if (S_ISLNK(st.st_mode)) bytes = test::ReadBinary(Main());
        return {st.st_mode & S_IFMT, bytes};
    }
};

TEST_P(SaveStoreNotAFile, IsRefusedByBothWritesAndLeftAsItIs) {
    if (!GetParam().make(Main(), dir)) GTEST_SKIP() << "cannot make " << GetParam().kind;
    const auto before = Look();
    const std::string expected = "cannot replace " + Main() + ": it is " + GetParam().kind +
                                 ", not a regular file; left as it is";
    std::string error;
    EXPECT_FALSE(SaveStore::Write(dir, newer, &error));
    EXPECT_EQ(error, expected);
    error.clear();
    EXPECT_FALSE(SaveStore::WriteFileAtomically(Main(), WriteNrbf(newer), &error));
    EXPECT_EQ(error, expected);
    EXPECT_EQ(Look(), before);
    EXPECT_FALSE(fs::exists(Main() + ".lock")) << "nothing is made beside it";
    EXPECT_FALSE(fs::exists(Backup()));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveStoreNotAFile,
    testing::Values(
        NotAFile{"a FIFO", [](const std::string& p,
                              const std::string&) { return ::mkfifo(p.c_str(), 0644) == 0; }},
        NotAFile{"a folder",
                 [](const std::string& p, const std::string&) { return fs::create_directory(p); }},
        // A link to a good save: neither followed nor replaced.
        NotAFile{"a symbolic link",
                 [](const std::string& p, const std::string& d) {
                     Save linked;
                     linked.coins = 5;
                     const auto bytes = WriteNrbf(linked);
                     std::ofstream(d + "/elsewhere.save", std::ios::binary)
                         .write(reinterpret_cast<const char*>(bytes.data()),
                                static_cast<std::streamsize>(bytes.size()));
                     fs::create_symlink(d + "/elsewhere.save", p);
                     return true;
                 }},
        // The null device's numbers; making a node needs root.
        NotAFile{"a device",
                 [](const std::string& p, const std::string&) {
                     return ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
                 }}),
    [](const testing::TestParamInfo<NotAFile>& info) {
        std::string name = info.param.kind + 2;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Root would replace the system's null device if this went wrong; the table above covers it
// with a node of its own.
TEST_F(SaveStoreTest, TheNullDeviceIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "only tried without root";
    std::string error;
    EXPECT_FALSE(SaveStore::WriteFileAtomically("/dev/null", WriteNrbf(newer), &error));
    EXPECT_EQ(error, "cannot replace /dev/null: it is a device, not a regular file; left as it is");
    struct stat st {};
    ASSERT_EQ(::lstat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_FALSE(fs::exists("/dev/null.lock"));
}

// --- files the system refuses ----------------------------------------------------------------

// An errno value the hook hands out, and the line it gives.
struct Refusal {
    const char* name;
    int err;
    const char* line;
};

class SaveStoreRefusedRead : public SaveStoreTest, public testing::WithParamInterface<Refusal> {
protected:
    SaveStoreOptions FailReading(const std::string& path) const {
        SaveStoreOptions o = Clock();
        o.failRead = [path, err = GetParam().err](const std::string& p) {
            return p == path ? err : 0;
        };
        return o;
    }
};

// A save the system will not let us read may be a good one: it stays where it is, untouched,
// and the backup is played instead.
TEST_P(SaveStoreRefusedRead, TheSaveIsLeftAsItIsAndTheBackupRead) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    ASSERT_TRUE(SaveStore::Write(dir, newer));
    const auto mainBytes = test::ReadBinary(Main());
    const SaveLoadResult loaded = SaveStore::Load(dir, FailReading(Main()));
    EXPECT_EQ(loaded.source, SaveSource::Backup);
    ASSERT_TRUE(loaded.save);
    EXPECT_TRUE(*loaded.save == older);
    EXPECT_TRUE(loaded.systemError);
    EXPECT_EQ(loaded.problems,
              std::vector<std::string>{std::string("gamesave.save: cannot read: ") +
                                       GetParam().line + "; left as it is"});
    EXPECT_EQ(test::ReadBinary(Main()), mainBytes);
    EXPECT_TRUE(Others().empty()) << "nothing is moved aside";
}

TEST_P(SaveStoreRefusedRead, ARefusedBackupIsLeftAsItIsToo) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    ASSERT_TRUE(SaveStore::Write(dir, newer));
    const auto backupBytes = test::ReadBinary(Backup());
    Put(Main(), corrupt);
    const SaveLoadResult loaded = SaveStore::Load(dir, FailReading(Backup()));
    EXPECT_EQ(loaded.source, SaveSource::NewGame);
    EXPECT_TRUE(loaded.systemError);
    ASSERT_EQ(loaded.problems.size(), 3u);
    EXPECT_EQ(loaded.problems[1], "kept it as gamesave.save.corrupt-20250102T030405Z");
    EXPECT_EQ(loaded.problems[2], std::string("gamesave.save.bak: cannot read: ") +
                                      GetParam().line + "; left as it is");
    EXPECT_EQ(test::ReadBinary(Backup()), backupBytes);
    EXPECT_EQ(Others(), std::vector<std::string>{"gamesave.save.corrupt-20250102T030405Z"})
        << "only the file that does not decode is moved aside";
}

// A write never replaces a save it could not read, nor moves it aside.
TEST_P(SaveStoreRefusedRead, AWriteLeavesTheRefusedSave) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    const auto mainBytes = test::ReadBinary(Main());
    std::string error;
    EXPECT_FALSE(SaveStore::Write(dir, newer, &error, FailReading(Main())));
    EXPECT_NE(error.find(GetParam().line), std::string::npos) << error;
    EXPECT_EQ(test::ReadBinary(Main()), mainBytes);
    EXPECT_FALSE(fs::exists(Backup()));
    EXPECT_TRUE(Others().empty());
}

INSTANTIATE_TEST_SUITE_P(Errors, SaveStoreRefusedRead,
                         testing::Values(Refusal{"Permission", EACCES, "Permission denied"},
                                         Refusal{"InputOutput", EIO, "Input/output error"},
                                         Refusal{"NoHandles", EMFILE, "Too many open files"},
                                         Refusal{"NoMemory", ENOMEM, "Cannot allocate memory"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, ASaveThatDoesNotDecodeIsNoSystemError) {
    Put(Main(), corrupt);
    const auto read = SaveStore::ReadFile(Main());
    ASSERT_FALSE(read);
    EXPECT_FALSE(read.Error().system);
    EXPECT_FALSE(SaveStore::Load(dir, Clock()).systemError);
}

// What is not a regular file is refused without waiting on it: a FIFO with no writer, or
// devices that would give endless or no bytes.
class SaveStoreReadsNoNonFile : public SaveStoreTest, public testing::WithParamInterface<const char*> {};

TEST_P(SaveStoreReadsNoNonFile, IsRefusedByTheSystemKind) {
    std::string path = GetParam();
    if (path == "fifo") {
        path = dir + "/fifo";
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    }
    const auto read = SaveStore::ReadFile(path);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Error().Describe(), "not a regular file");
    EXPECT_TRUE(read.Error().system);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveStoreReadsNoNonFile,
                         testing::Values("fifo", "/dev/null", "/dev/zero", "/tmp"));

TEST_F(SaveStoreTest, AFifoSaveIsLeftAsItIsAndTheBackupRead) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    ASSERT_TRUE(SaveStore::Write(dir, newer));
    fs::remove(Main());
    ASSERT_EQ(::mkfifo(Main().c_str(), 0644), 0);
    const SaveLoadResult loaded = SaveStore::Load(dir, Clock());
    EXPECT_EQ(loaded.source, SaveSource::Backup);
    EXPECT_TRUE(loaded.systemError);
    EXPECT_EQ(loaded.problems,
              std::vector<std::string>{"gamesave.save: not a regular file; left as it is"});
    EXPECT_TRUE(fs::is_fifo(Main()));
    EXPECT_TRUE(Others().empty());
}

// The backup is only read when the save is not, but the first write puts the save in its
// place: a FIFO there stops the writes even when the save reads.
TEST_F(SaveStoreTest, AFifoBackupBesideAGoodSaveStopsTheWrites) {
    ASSERT_TRUE(SaveStore::Write(dir, older));
    ASSERT_EQ(::mkfifo(Backup().c_str(), 0644), 0);
    const SaveLoadResult loaded = SaveStore::Load(dir, Clock());
    EXPECT_EQ(loaded.source, SaveSource::Main);
    EXPECT_TRUE(*loaded.save == older);
    EXPECT_TRUE(loaded.systemError);
    EXPECT_EQ(loaded.problems,
              std::vector<std::string>{"gamesave.save.bak: not a regular file; left as it is"});
    EXPECT_TRUE(fs::is_fifo(Backup()));
}

// --- how many files are kept aside --------------------------------------------------------------

class SaveStoreKeptAside : public SaveStoreTest {
protected:
    void Keep(const std::vector<std::string>& stamps) const {
        for (const std::string& stamp : stamps) Put(Main() + ".corrupt-" + stamp, corrupt);
    }
    std::vector<std::string> KeptFromMain() const {
        std::vector<std::string> names;
        for (const std::string& name : Others())
            if (name.rfind("gamesave.save.corrupt-", 0) == 0) names.push_back(name.substr(22));
        return names;
    }
};

// The new file and the four newest before it stay; a number added within one second counts
// as a number (-10 after -2), not as text.
TEST_F(SaveStoreKeptAside, OnlyTheNewestFiveStay) {
    Keep({"20250101T000000Z-2", "20250101T000000Z-10", "20250102T000000Z", "20250102T000000Z-2",
          "20250102T000000Z-3"});
    Put(Main(), corrupt);
    SaveStore::Load(dir, Clock());
    EXPECT_EQ(KeptFromMain(), (std::vector<std::string>{"20250101T000000Z-10", "20250102T000000Z",
                                                        "20250102T000000Z-2", "20250102T000000Z-3",
                                                        "20250102T030405Z"}));
    EXPECT_EQ(SaveStore::MAX_KEPT_ASIDE, 5u);
}

// Files from an older build beyond the limit go too, down to the limit.
TEST_F(SaveStoreKeptAside, ManyOlderFilesGoDownToTheLimit) {
    Keep({"20240101T000000Z", "20240102T000000Z", "20240103T000000Z", "20240104T000000Z",
          "20240105T000000Z", "20240106T000000Z", "20240107T000000Z"});
    Put(Main(), corrupt);
    SaveStore::Load(dir, Clock());
    EXPECT_EQ(KeptFromMain(),
              (std::vector<std::string>{"20240104T000000Z", "20240105T000000Z", "20240106T000000Z",
                                        "20240107T000000Z", "20250102T030405Z"}));
}

// A clock set back gives the new file the oldest stamp; it stays all the same.
TEST_F(SaveStoreKeptAside, TheFileJustKeptStaysWhateverTheClock) {
    Keep({"20300101T000000Z", "20300102T000000Z", "20300103T000000Z", "20300104T000000Z",
          "20300105T000000Z"});
    Put(Main(), corrupt);
    SaveStore::Load(dir, Clock());
    EXPECT_EQ(KeptFromMain(),
              (std::vector<std::string>{"20250102T030405Z", "20300102T000000Z", "20300103T000000Z",
                                        "20300104T000000Z", "20300105T000000Z"}));
}

// Only names the store gives are counted: the backup's own kept files, and names of other
// shapes, stay.
TEST_F(SaveStoreKeptAside, OtherNamesAreNotCountedNorRemoved) {
    Keep({"20240101T000000Z", "20240102T000000Z", "20240103T000000Z", "20240104T000000Z", "notes",
          "20240105T000000Z.txt", "2024010xT000000Z"});
    Put(Backup() + ".corrupt-20200101T000000Z", corrupt);
    Put(Main(), corrupt);
    SaveStore::Load(dir, Clock());
    EXPECT_EQ(Others(), (std::vector<std::string>{
                            "gamesave.save.bak.corrupt-20200101T000000Z",
                            "gamesave.save.corrupt-20240101T000000Z",
                            "gamesave.save.corrupt-20240102T000000Z",
                            "gamesave.save.corrupt-20240103T000000Z",
                            "gamesave.save.corrupt-20240104T000000Z",
                            "gamesave.save.corrupt-20240105T000000Z.txt",
                            "gamesave.save.corrupt-2024010xT000000Z",
                            "gamesave.save.corrupt-20250102T030405Z",
                            "gamesave.save.corrupt-notes",
                        }));
}

}  // namespace
}  // namespace mf
