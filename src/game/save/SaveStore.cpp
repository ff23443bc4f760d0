#include "game/save/SaveStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/save/NrbfReader.h"
#include "game/save/NrbfWriter.h"

namespace mf {

namespace {

class Steps {
public:
    explicit Steps(const SaveStoreOptions& options) : options_(options) {}

    // True when the hook wants this step to fail.
    bool Simulated(SaveWriteStep step) const { return options_.failAt && options_.failAt(step); }

private:
    const SaveStoreOptions& options_;
};

std::string SystemError(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The system would not let us have the bytes; they say nothing about the file's content.
SaveError Refused(const char* what, int err) {
    return SaveError{SaveError::NO_OFFSET, std::string(what) + std::strerror(err), true};
}

SaveError NotARegularFile() {
    return SaveError{SaveError::NO_OFFSET, "not a regular file", true};
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

// The whole file, or why not.
SaveResult<std::vector<std::uint8_t>> ReadBytes(const std::string& path,
                                                const SaveStoreOptions& options) {
    // Opening a FIFO for reading waits for a writer, and opening a device may do anything: look
    // first, then open without waiting and look again at what was opened, in case it was
    // swapped in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Refused("cannot open: ", errno);
    if (!S_ISREG(st.st_mode)) return NotARegularFile();
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) return Refused("cannot open: ", errno);
    if (::fstat(fd.Get(), &st) != 0) return Refused("cannot read: ", errno);
    if (!S_ISREG(st.st_mode)) return NotARegularFile();
    if (static_cast<std::uint64_t>(st.st_size) > SaveStore::MAX_FILE_SIZE) {
        return SaveError{SaveError::NO_OFFSET, "file of " + std::to_string(st.st_size) +
                                                   " bytes is too large for a save file"};
    }
    if (options.failRead) {
        if (const int err = options.failRead(path); err != 0) return Refused("cannot read: ", err);
    }
    std::vector<std::uint8_t> bytes;
    std::size_t done = 0;
    try {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        // Read to the end even if the file grew or shrank since fstat.
        for (;;) {
            if (done == bytes.size()) {
                if (bytes.size() >= SaveStore::MAX_FILE_SIZE) break;
                bytes.resize(bytes.size() + 4096);
            }
            const ssize_t n = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return Refused("cannot read: ", errno);
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
    } catch (const std::bad_alloc&) {
        return Refused("cannot read: ", ENOMEM);
    }
    bytes.resize(done);
    return bytes;
}

bool SyncFolder(const std::string& folder, const Steps& steps, std::string* error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (steps.Simulated(SaveWriteStep::SyncFolder)) {
            err = EIO;
        } else if (::fsync(fd) != 0) {
            err = errno;
        }
        ::close(fd);
    }
    if (err != 0) {
        SetError(error, SystemError("cannot flush folder", folder, err));
        return false;
    }
    return true;
}

// Letters and digits that make a temporary name unique among writers; O_EXCL decides.
std::string RandomTag() {
    static constexpr char CHARS[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 rng{std::random_device{}()};
    thread_local pid_t seededIn = ::getpid();
    // A forked process must not repeat its parent's names.
    if (seededIn != ::getpid()) {
        seededIn = ::getpid();
        rng.seed(std::random_device{}() ^ static_cast<std::uint64_t>(seededIn));
    }
    std::string tag(SaveStore::TEMP_TAG_LENGTH, 'x');
    for (char& c : tag) c = CHARS[rng() % (sizeof CHARS - 1)];
    return tag;
}

// What is at `path`, in words, when it is not a regular file.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

// Only a regular file (or nothing) may be replaced. A link is refused rather than followed or
// replaced: either would change a file the player did not name.
bool CheckReplaceable(const std::string& path, std::string* error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        SetError(error, SystemError("cannot look at", path, errno));
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    SetError(error, "cannot replace " + path + ": it is " + KindOf(st.st_mode) +
                        ", not a regular file; left as it is");
    return false;
}

// An advisory lock on `<file>.lock`, held by one writer of the file at a time (one process or
// one thread: each takes it through its own open file). Released when it goes.
class WriteLock {
public:
    WriteLock() = default;
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    ~WriteLock() {
        if (fd_ >= 0) ::close(fd_);
    }

    bool Take(const std::string& path, const SaveStoreOptions& options, std::string* error) {
        const std::string name = path + std::string(SaveStore::LOCK_SUFFIX);
        if (Steps(options).Simulated(SaveWriteStep::Lock)) {
            SetError(error, SystemError("cannot lock", name, EIO));
            return false;
        }
        fd_ = ::open(name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            SetError(error, SystemError("cannot create", name, errno));
            return false;
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            SetError(error, "cannot lock " + name + ": not a regular file");
            return false;
        }
        const auto giveUp = std::chrono::steady_clock::now() + options.lockWait;
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                SetError(error, SystemError("cannot lock", name, errno));
                return false;
            }
            if (std::chrono::steady_clock::now() >= giveUp) {
                SetError(error, "cannot lock " + name + ": another writer still holds it");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    int fd_ = -1;
};

// Under the lock no other writer of `path` is at work, so a temporary file of it left in the
// folder is one whose writer died. The fixed name older builds used goes too.
void RemoveStaleTemps(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = BaseName(path) + std::string(SaveStore::TEMP_SUFFIX);
    const std::string legacy = BaseName(path) + ".tmp";
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const bool temp = name.size() == prefix.size() + SaveStore::TEMP_TAG_LENGTH &&
                          name.compare(0, prefix.size(), prefix) == 0;
        if (temp || name == legacy) stale.push_back(folder + "/" + name);
    }
    ::closedir(d);
    for (const std::string& name : stale) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(name.c_str());
    }
}

// Writes `bytes` to a new file `<prefix><tag>` that no other writer has, flushed to the disk,
// and names it in `temp`. Removes it again on failure: nothing short or unflushed is left.
bool WriteTemp(const std::string& prefix, std::span<const std::uint8_t> bytes, const Steps& steps,
               std::string& temp, std::string* error) {
    int fd = -1;
    temp = prefix + std::string(SaveStore::TEMP_TAG_LENGTH, 'X');
    if (steps.Simulated(SaveWriteStep::CreateTemp)) {
        errno = EACCES;
    } else {
        for (int attempt = 0; attempt < 100; ++attempt) {
            temp = prefix + RandomTag();
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd >= 0 || errno != EEXIST) break;
        }
    }
    if (fd < 0) {
        SetError(error, SystemError("cannot create", temp, errno));
        return false;
    }
    auto fail = [&](const char* what, int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        SetError(error, SystemError(what, temp, err));
        return false;
    };
    // A simulated failure stops half-way, as a full disk would.
    const bool failWrite = steps.Simulated(SaveWriteStep::WriteTemp);
    const std::size_t limit = failWrite ? bytes.size() / 2 : bytes.size();
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot write", errno);
        if (n == 0) return fail("cannot write", EIO);
        done += static_cast<std::size_t>(n);
    }
    if (failWrite) return fail("cannot write", ENOSPC);
    if (steps.Simulated(SaveWriteStep::SyncTemp)) return fail("cannot flush", EIO);
    if (::fsync(fd) != 0) return fail("cannot flush", errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        SetError(error, SystemError("cannot close", temp, err));
        return false;
    }
    return true;
}

bool RenameStep(const std::string& from, const std::string& to, SaveWriteStep step,
                const Steps& steps, std::string* error) {
    if (steps.Simulated(step)) {
        SetError(error, SystemError("cannot rename " + from + " to", to, EIO));
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        SetError(error, SystemError("cannot rename " + from + " to", to, errno));
        return false;
    }
    return true;
}

// The current save file becomes the backup: a second name for the same file (it is never
// written in place, only replaced), or a flushed copy where the folder has no hard links. The
// second name is a temporary one of the save file's until it is renamed over the backup.
bool MakeBackup(const std::string& current, std::span<const std::uint8_t> currentBytes,
                const std::string& backup, const Steps& steps, std::string* error) {
    if (steps.Simulated(SaveWriteStep::Backup)) {
        SetError(error, SystemError("cannot keep backup", backup, EIO));
        return false;
    }
    const std::string prefix = current + std::string(SaveStore::TEMP_SUFFIX);
    std::string temp;
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temp = prefix + RandomTag();
        err = ::link(current.c_str(), temp.c_str()) == 0 ? 0 : errno;
    }
    if (err != 0) {
        if (err != EPERM && err != EXDEV && err != ENOTSUP && err != EMLINK && err != ENOSYS) {
            SetError(error, SystemError("cannot keep backup", backup, err));
            return false;
        }
        const SaveStoreOptions noFailures;
        if (!WriteTemp(prefix, currentBytes, Steps(noFailures), temp, error)) return false;
    }
    if (::rename(temp.c_str(), backup.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        SetError(error, SystemError("cannot keep backup", backup, err));
        return false;
    }
    return true;
}

// Takes the lock of `path` and makes sure that what is there may be replaced (looked at before
// the lock too, so that nothing is created beside a device or a FIFO).
bool BeginReplace(const std::string& path, WriteLock& lock, const SaveStoreOptions& options,
                  std::string* error) {
    if (!CheckReplaceable(path, error)) return false;
    if (!lock.Take(path, options, error)) return false;
    if (!CheckReplaceable(path, error)) return false;
    RemoveStaleTemps(path);
    return true;
}

std::string UtcStamp(const SaveStoreOptions& options) {
    const auto now = options.clock ? options.clock() : std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// The order of a name given by KeepAside to a file moved aside from `base`: its UTC stamp,
// then the number added when the stamp was taken. Empty for any other name.
std::optional<std::pair<std::string, int>> KeptAsideOrder(const std::string& name,
                                                          const std::string& base) {
    const std::string prefix = base + std::string(SaveStore::CORRUPT_SUFFIX);
    constexpr std::size_t STAMP = 16;  // 20250102T030405Z
    if (name.size() < prefix.size() + STAMP || name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const std::string stamp = name.substr(prefix.size(), STAMP);
    for (std::size_t i = 0; i < STAMP; ++i) {
        const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
        if (i == 8 ? stamp[i] != 'T' : i == STAMP - 1 ? stamp[i] != 'Z' : !digit)
            return std::nullopt;
    }
    const std::string rest = name.substr(prefix.size() + STAMP);
    if (rest.empty()) return std::pair{stamp, 1};
    if (rest.size() < 2 || rest.size() > 4 || rest[0] != '-') return std::nullopt;
    int number = 0;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
        number = number * 10 + (rest[i] - '0');
    }
    return std::pair{stamp, number};
}

// Removes the oldest files moved aside from `path` beyond MAX_KEPT_ASIDE. The one just moved
// stays whatever its stamp (the clock may have been set back).
void RemoveOldestKeptAside(const std::string& path, const std::string& justKept) {
    const std::string folder = FolderOf(path);
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    std::vector<std::pair<std::pair<std::string, int>, std::string>> kept;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == BaseName(justKept)) continue;
        if (auto order = KeptAsideOrder(name, BaseName(path))) kept.emplace_back(*order, name);
    }
    ::closedir(d);
    if (kept.size() < SaveStore::MAX_KEPT_ASIDE) return;
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a > b; });
    for (std::size_t i = SaveStore::MAX_KEPT_ASIDE - 1; i < kept.size(); ++i) {
        const std::string name = folder + "/" + kept[i].second;
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(name.c_str());
    }
}

// Moves an unreadable file out of the way under a name that is not taken yet; returns that
// name, or empty (with the reason in `error`) when it stays where it is.
std::string KeepAside(const std::string& path, const SaveStoreOptions& options,
                      std::string* error) {
    const std::string base = path + std::string(SaveStore::CORRUPT_SUFFIX) + UtcStamp(options);
    for (int i = 1; i <= 100; ++i) {
        const std::string name = i == 1 ? base : base + "-" + std::to_string(i);
        if (Exists(name)) continue;
        int err = 0;
        if (Steps(options).Simulated(SaveWriteStep::MoveAside)) {
            err = EIO;
        } else if (::rename(path.c_str(), name.c_str()) != 0) {
            err = errno;
        }
        if (err != 0) {
            SetError(error, SystemError("cannot move aside", path, err));
            return {};
        }
        RemoveOldestKeptAside(path, name);
        SyncFolder(FolderOf(path), Steps(SaveStoreOptions{}), nullptr);
        return name;
    }
    SetError(error, "cannot move aside " + path + ": too many files kept aside already");
    return {};
}

}  // namespace

std::string SaveStore::SavePath(std::string_view dataDir) {
    return std::string(dataDir) + "/" + std::string(FILE_NAME);
}

std::string SaveStore::BackupPath(std::string_view dataDir) {
    return SavePath(dataDir) + std::string(BACKUP_SUFFIX);
}

SaveResult<Save> SaveStore::ReadFile(const std::string& path, const SaveStoreOptions& options) {
    auto bytes = ReadBytes(path, options);
    if (!bytes) return bytes.Error();
    return ReadNrbf(*bytes);
}

SaveLoadResult SaveStore::Load(const std::string& dataDir, const SaveStoreOptions& options) {
    SaveLoadResult result;
    // Reads one file. One the system refused is left as it is, and nothing is written while it
    // is there. One that does not decode is moved aside so that nothing overwrites it.
    auto attempt = [&](const std::string& path) -> std::optional<Save> {
        if (!Exists(path)) return std::nullopt;
        auto read = ReadFile(path, options);
        if (read) return std::move(*read);
        if (read.Error().system) {
            result.systemError = true;
            result.problems.push_back(BaseName(path) + ": " + read.Error().Describe() +
                                      "; left as it is");
            return std::nullopt;
        }
        result.problems.push_back(BaseName(path) + ": " + read.Error().Describe());
        std::string error;
        const std::string kept = KeepAside(path, options, &error);
        result.problems.push_back(kept.empty() ? error : "kept it as " + BaseName(kept));
        return std::nullopt;
    };

    const std::string main = SavePath(dataDir);
    const std::string backup = BackupPath(dataDir);
    const bool mainExisted = Exists(main);
    if (auto save = attempt(main)) {
        result.save = std::move(save);
        result.source = SaveSource::Main;
        // The first write puts the save file in the backup's place; a FIFO or a device there
        // must not be replaced.
        struct stat st {};
        if (::stat(backup.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            result.systemError = true;
            result.problems.push_back(BaseName(backup) + ": " + NotARegularFile().Describe() +
                                      "; left as it is");
        }
        return result;
    }
    if (!mainExisted && Exists(backup)) {
        result.problems.push_back(std::string(FILE_NAME) + " is missing; reading its backup");
    }
    if (auto save = attempt(backup)) {
        result.save = std::move(save);
        result.source = SaveSource::Backup;
        return result;
    }
    result.source = SaveSource::NewGame;
    return result;
}

bool SaveStore::Write(const std::string& dataDir, const Save& save, std::string* error,
                      const SaveStoreOptions& options) {
    const Steps steps(options);
    const std::string main = SavePath(dataDir);
    const std::string backup = BackupPath(dataDir);
    const std::vector<std::uint8_t> bytes = WriteNrbf(save);
    // Never replace a readable save with one the reader would refuse.
    if (bytes.size() > MAX_FILE_SIZE) {
        SetError(error, main + ": the record would take " + std::to_string(bytes.size()) +
                            " bytes, more than a save file may have; nothing written");
        return false;
    }
    WriteLock lock;
    if (!BeginReplace(main, lock, options, error)) return false;

    // Only a file that reads becomes the backup. One that does not is kept aside rather than
    // overwritten, and if it cannot be moved the write is refused.
    std::vector<std::uint8_t> current;
    bool keepBackup = false;
    if (Exists(main)) {
        auto read = ReadBytes(main, options);
        if (read && ReadNrbf(*read)) {
            current = std::move(*read);
            keepBackup = true;
        } else if (!read && read.Error().system) {
            // It may be a good save that cannot be read just now: it is not moved, nor replaced.
            SetError(error, main + ": " + read.Error().Describe() + "; not writing over it");
            return false;
        } else if (KeepAside(main, options, error).empty()) {
            return false;
        }
    }

    std::string temp;
    if (!WriteTemp(main + std::string(TEMP_SUFFIX), bytes, steps, temp, error)) return false;
    if (keepBackup && !MakeBackup(main, current, backup, steps, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (!RenameStep(temp, main, SaveWriteStep::Replace, steps, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new file is in place; without the folder flush it may not survive a power loss,
    // which is reported as a failure.
    return SyncFolder(FolderOf(main), steps, error);
}

bool SaveStore::WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                    std::string* error, const SaveStoreOptions& options) {
    const Steps steps(options);
    WriteLock lock;
    if (!BeginReplace(path, lock, options, error)) return false;
    std::string temp;
    if (!WriteTemp(path + std::string(TEMP_SUFFIX), bytes, steps, temp, error)) return false;
    if (!RenameStep(temp, path, SaveWriteStep::Replace, steps, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    return SyncFolder(FolderOf(path), steps, error);
}

}  // namespace mf
