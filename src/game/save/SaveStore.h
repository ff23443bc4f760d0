#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/Save.h"
#include "game/save/SaveError.h"

namespace mf {

// Where the save came from at start-up.
enum class SaveSource {
    Main,     // the save file
    Backup,   // the save file was missing or unreadable; its backup was read
    NewGame,  // neither could be read (or there is none): the caller starts a new game
};

struct SaveLoadResult {
    std::optional<Save> save;  // empty for NewGame
    SaveSource source = SaveSource::NewGame;
    // What went wrong on the way, one line each: unreadable files with the offset and reason,
    // and the names under which they were kept. Empty when the save file read cleanly and
    // nothing but a file stands at the backup's name.
    std::vector<std::string> problems;
    // The system refused a file (see SaveError::system): it was left as it is, and the caller
    // writes nothing this run, since any write could replace it or its backup.
    bool systemError = false;
};

// The steps of a write (and of moving an unreadable file aside), for tests that make one of
// them fail.
enum class SaveWriteStep {
    Lock,
    CreateTemp,
    WriteTemp,
    SyncTemp,
    Backup,
    Replace,
    SyncFolder,
    MoveAside
};

struct SaveStoreOptions {
    // Returns true to make that step fail as if the system had refused it (a test hook; the
    // write then takes the same path as for a real failure).
    std::function<bool(SaveWriteStep)> failAt;
    // The UTC clock that names files kept aside; the system clock when empty.
    std::function<std::chrono::system_clock::time_point()> clock;
    // How long a write waits for another writer of the same file to finish before it gives up.
    std::chrono::milliseconds lockWait{10000};
    // Returns an errno value to make reading that file fail as if the system had refused it
    // (EACCES, EIO ...), or 0 to read it (a test hook: root reads any file whatever its mode).
    std::function<int(const std::string& path)> failRead;
};

// The save file in the game's data folder, written so that no failure and no crash can leave
// the player without a readable save:
// - a write goes to a temporary file of its own in the same folder, is flushed to the disk, and
//   then replaces the save file in one rename; the save file it replaces is kept as the backup;
// - writers of one file take turns: each holds an advisory lock on `<file>.lock` from before it
//   looks at the old file until the new one is in place;
// - only a regular file (or none) is ever replaced: a folder, a link, a FIFO or a device at the
//   path is refused and left as it is;
// - a save file that exists but does not decode is never overwritten: it is moved aside under a
//   name with the UTC time, and the backup is read instead (or a new game starts); only the
//   newest MAX_KEPT_ASIDE of them are kept;
// - one that the system will not let us read (permission, I/O, not a regular file) is left
//   where it is, as it may be a good save; the game then writes nothing (systemError).
class SaveStore {
public:
    static constexpr std::string_view FILE_NAME = "gamesave.save";
    static constexpr std::string_view BACKUP_SUFFIX = ".bak";
    // A temporary file is `<file>.tmp-` and TEMP_TAG_LENGTH random letters and digits; one left
    // by a writer that died is removed by the next write of that file.
    static constexpr std::string_view TEMP_SUFFIX = ".tmp-";
    static constexpr std::size_t TEMP_TAG_LENGTH = 6;
    // Beside the file, empty; kept for good, as removing it would race with the next writer.
    static constexpr std::string_view LOCK_SUFFIX = ".lock";
    static constexpr std::string_view CORRUPT_SUFFIX = ".corrupt-";
    // Files moved aside from one name that are kept; the oldest go as new ones come.
    static constexpr std::size_t MAX_KEPT_ASIDE = 5;
    // No save file comes near this; a larger file is not read into memory.
    static constexpr std::uint64_t MAX_FILE_SIZE = 64ull << 20;

    static std::string SavePath(std::string_view dataDir);
    static std::string BackupPath(std::string_view dataDir);

    // At start-up: the save file, else its backup, else a new game (see SaveLoadResult).
    static SaveLoadResult Load(const std::string& dataDir, const SaveStoreOptions& options = {});

    // Writes the whole record. On failure returns false with the reason in `error`, and the
    // previous save file is still in place and readable.
    static bool Write(const std::string& dataDir, const Save& save, std::string* error = nullptr,
                      const SaveStoreOptions& options = {});

    // Reads and decodes one file; the error names the offset and the reason. Anything but a
    // regular file is refused without being opened for reading, so a FIFO does not block.
    static SaveResult<Save> ReadFile(const std::string& path, const SaveStoreOptions& options = {});

    // Replaces `path` with `bytes` through a flushed temporary file beside it and one rename,
    // under the same lock as Write; on failure the old file is untouched. Refuses a path that
    // holds anything but a regular file.
    static bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                    std::string* error = nullptr,
                                    const SaveStoreOptions& options = {});
};

}  // namespace mf
