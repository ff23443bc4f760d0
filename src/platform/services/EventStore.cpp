#include "platform/services/EventStore.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/services/SqliteDb.h"

namespace mf {
namespace {

constexpr int SCHEMA_VERSION = 1;

const char* const SCHEMA =
    "CREATE TABLE IF NOT EXISTS events ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " kind TEXT NOT NULL,"
    " status TEXT NOT NULL DEFAULT '',"
    " name TEXT NOT NULL DEFAULT '',"
    " game_time REAL NOT NULL,"
    " utc TEXT NOT NULL,"
    " detail TEXT NOT NULL DEFAULT '',"
    " sent INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS events_unsent ON events(sent, seq);";

const char* const COLUMNS = "SELECT seq, kind, status, name, game_time, utc, detail, sent FROM events";

// The whole second a moment lies in, before 1970 too: to_time_t cuts towards zero, which would
// put 1969-12-31 23:59:59.5 in the second of 1970-01-01 00:00:00.
std::time_t WholeSecond(Clock::TimePoint point) {
    return std::time_t(std::chrono::floor<std::chrono::seconds>(point.time_since_epoch()).count());
}

std::string StampForFileName() {
    const std::time_t t = WholeSecond(Clock::UtcNow());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

std::string EventStore::UtcNowText() {
    const auto now = Clock::UtcNow();
    const std::time_t t = WholeSecond(now);
    const auto ms =
        std::chrono::floor<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms < 0 ? ms + 1000 : ms));
    return buf;
}

// A database already there is opened (and checked) at once, so that what it holds is
// delivered; a new one is made with the first event, so a run that stores nothing leaves the
// folder as it was.
EventStore::EventStore(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    if (std::filesystem::exists(path_, ec) || std::filesystem::is_symlink(path_, ec))
        EnsureOpen();
}

bool EventStore::EnsureOpen() {
    if (db_) return true;
    if (triedToOpen_) return false;
    triedToOpen_ = true;
    if (OpenDatabase(true)) return true;
    if (problem_.empty()) problem_ = path_ + ": cannot be opened";
    return false;
}

std::unique_ptr<EventStore> EventStore::OpenExisting(const std::string& path, std::string& error) {
    std::unique_ptr<EventStore> store(new EventStore());
    store->path_ = path;
    store->triedToOpen_ = true;
    if (!store->OpenDatabase(false)) {
        error = store->problem_;
        return nullptr;
    }
    return store;
}

EventStore::~EventStore() = default;

// Opens the file and makes sure it is a sound database of ours. When creating, a file that is
// not is set aside and a new one started (once).
bool EventStore::OpenDatabase(bool create) {
    std::string why;
    for (int attempt = 0; attempt < 2; ++attempt) {
        db_ = SqliteDb::Open(path_, create ? SqliteDb::Mode::Create : SqliteDb::Mode::ExistingOnly,
                             why);
        if (!db_) {
            problem_ = why;
            return false;
        }
        bool damaged = false;
        {
            SqliteDb::Statement check = db_->Prepare("PRAGMA quick_check");
            if (!check) {
                damaged = SqliteDb::IsDamage(db_->LastCode());
                why = db_->Error();
            } else if (!check.Step() || check.Text(0) != "ok") {
                damaged = true;
                why = check.Error() ? db_->Error() : "integrity check: " + check.Text(0);
            }
        }
        if (!damaged && create) {
            // A write-ahead log: a commit is one append, and a kill at any moment leaves every
            // committed event in place. FULL syncs each commit, so a power cut keeps it too.
            // In the browser the file lives in IndexedDB, copied whole after each save, where
            // a log beside it would not be copied with it: a rollback journal there.
#ifdef __EMSCRIPTEN__
            const char* journal = "PRAGMA journal_mode=DELETE";
#else
            const char* journal = "PRAGMA journal_mode=WAL";
#endif
            // The store is a queue read from its end: a small page cache serves it, where
            // SQLite's default (2 MB) would fill with the whole file over a long session.
            damaged = !(db_->Exec(journal) &&
                        db_->Exec("PRAGMA synchronous=FULL") &&
                        db_->Exec("PRAGMA cache_size=-256") && db_->Exec(SCHEMA) &&
                        db_->Exec("PRAGMA user_version=" + std::to_string(SCHEMA_VERSION)));
            if (damaged) {
                why = db_->Error();
                if (!SqliteDb::IsDamage(db_->LastCode())) {
                    // Not damage (a full disk, a read-only folder): nothing to set aside.
                    problem_ = path_ + ": " + why;
                    db_.reset();
                    return false;
                }
            }
        }
        if (!damaged && !create) {
            SqliteDb::Statement probe = db_->Prepare(std::string(COLUMNS) + " LIMIT 0");
            if (!probe) {
                problem_ = path_ + ": " + db_->Error();
                db_.reset();
                return false;
            }
        }
        if (!damaged) return true;
        db_.reset();
        if (!create) {
            problem_ = path_ + ": not a readable event database (" + why + ")";
            return false;
        }
        if (attempt == 0) SetAsideAndRestart(why);
    }
    problem_ = path_ + ": a new event database could not be started (" + why + ")";
    return false;
}

void EventStore::SetAsideAndRestart(const std::string& why) {
    db_.reset();
    std::string target = path_ + ".damaged-" + StampForFileName();
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n)
        target = path_ + ".damaged-" + StampForFileName() + "-" + std::to_string(n);
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        std::filesystem::remove(path_, ec);
    } else {
        setAside_.push_back(target);
    }
    // The log and index of the damaged file belong to it, not to the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (ec)
            std::filesystem::remove(path_ + suffix, ignored);
        else
            std::filesystem::rename(path_ + suffix, target + suffix, ignored);
    }
    problem_ = path_ + ": damaged (" + why + "), set aside as " + target;
}

std::int64_t EventStore::Append(const StoredEvent& event) {
    EnsureOpen();
    for (int attempt = 0; attempt < 2 && db_; ++attempt) {
        // Autocommit: the insert is its own transaction, committed when Step returns.
        SqliteDb::Statement insert = db_->Prepare(
            "INSERT INTO events (kind, status, name, game_time, utc, detail) VALUES (?,?,?,?,?,?)");
        int code = db_->LastCode();
        if (insert) {
            insert.Bind(1, event.kind);
            insert.Bind(2, event.status);
            insert.Bind(3, event.name);
            insert.Bind(4, event.gameTime);
            insert.Bind(5, event.utc.empty() ? UtcNowText() : event.utc);
            insert.Bind(6, event.detail);
            insert.Step();
            code = insert.Error();
            if (code == 0) {
                SqliteDb::Statement last = db_->Prepare("SELECT last_insert_rowid()");
                return last && last.Step() ? last.Int(0) : 0;
            }
        }
        if (!SqliteDb::IsDamage(code)) {
            problem_ = path_ + ": event not stored: " + db_->Error();
            return 0;
        }
        const std::string why = db_->Error();
        SetAsideAndRestart(why);
        OpenDatabase(true);
    }
    return 0;
}

std::vector<StoredEvent> EventStore::Query(const std::string& sql, std::int64_t limit) {
    std::vector<StoredEvent> out;
    if (!db_) return out;
    SqliteDb::Statement q = db_->Prepare(sql);
    if (!q) {
        problem_ = path_ + ": " + db_->Error();
        return out;
    }
    if (limit >= 0) q.Bind(1, limit);
    while (q.Step()) {
        StoredEvent e;
        e.seq = q.Int(0);
        e.kind = q.Text(1);
        e.status = q.Text(2);
        e.name = q.Text(3);
        e.gameTime = q.Real(4);
        e.utc = q.Text(5);
        e.detail = q.Text(6);
        e.sent = q.Int(7) != 0;
        out.push_back(std::move(e));
    }
    if (q.Error()) problem_ = path_ + ": " + db_->Error();
    return out;
}

std::vector<StoredEvent> EventStore::Unsent(std::size_t limit) {
    return Query(std::string(COLUMNS) + " WHERE sent = 0 ORDER BY seq LIMIT ?",
                 static_cast<std::int64_t>(limit));
}

std::vector<StoredEvent> EventStore::All() {
    return Query(std::string(COLUMNS) + " ORDER BY seq", -1);
}

std::size_t EventStore::UnsentCount() {
    if (!db_) return 0;
    SqliteDb::Statement q = db_->Prepare("SELECT count(*) FROM events WHERE sent = 0");
    return q && q.Step() ? static_cast<std::size_t>(q.Int(0)) : 0;
}

std::int64_t EventStore::LastSeq() {
    if (!db_) return 0;
    SqliteDb::Statement q = db_->Prepare("SELECT seq FROM sqlite_sequence WHERE name = 'events'");
    return q && q.Step() ? q.Int(0) : 0;
}

bool EventStore::MarkSent(const std::vector<std::int64_t>& seqs) {
    if (!db_) return false;
    if (!db_->Exec("BEGIN IMMEDIATE")) return false;
    SqliteDb::Statement mark = db_->Prepare("UPDATE events SET sent = 1 WHERE seq = ?");
    bool ok = static_cast<bool>(mark);
    for (std::int64_t seq : seqs) {
        if (!ok) break;
        mark.Bind(1, seq);
        mark.Step();
        ok = mark.Error() == 0;
        mark.Reset();
    }
    if (ok) {
        // The file stays small however long the game is played: delivered events are kept
        // only for a look with `marrowfen events`.
        SqliteDb::Statement prune = db_->Prepare(
            "DELETE FROM events WHERE sent = 1 AND seq <= (SELECT seq FROM events WHERE sent = 1 "
            "ORDER BY seq DESC LIMIT 1 OFFSET ?)");
        ok = static_cast<bool>(prune);
        if (ok) {
            prune.Bind(1, KEEP_SENT);
            prune.Step();
            ok = prune.Error() == 0;
        }
    }
    if (ok && db_->Exec("COMMIT")) return true;
    problem_ = path_ + ": events not marked sent: " + db_->Error();
    db_->Exec("ROLLBACK");
    return false;
}

}  // namespace mf
