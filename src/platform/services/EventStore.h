#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mf {

class SqliteDb;

// One event or report as it waits to be delivered. What identifies the player, the device or
// the app (keys, user ids) is never part of it.
struct StoredEvent {
    std::int64_t seq = 0;  // order of storing, from 1
    // "progression", "design", "activation" (social service) or "ad_revenue" (attribution)
    std::string kind;
    std::string status;  // progression: "start", "complete" or "fail"
    std::string name;    // progression name or design identifier; empty for the others
    double gameTime = 0.0;
    std::string utc;     // e.g. "2027-01-03T15:14:03.120Z"
    // Ad revenue only: the report's values as a JSON object (source, revenue, currency,
    // network, ad unit, placement).
    std::string detail;
    bool sent = false;
};

// The analytics events and service reports of this device, in a SQLite database in the data
// folder: each is stored, in its own transaction, before the call that sends it returns, and
// stays until the backend has taken it. A database that cannot be read is set aside beside
// the file ("events.db.damaged-<time>") and a new one is started; if even that fails the
// store is closed and says why, and the game plays on.
class EventStore {
public:
    static constexpr const char* FILE_NAME = "events.db";

    // Opens or creates the database at `path`.
    explicit EventStore(std::string path);
    // Only opens one that is there, and sets nothing aside (for tools that read).
    static std::unique_ptr<EventStore> OpenExisting(const std::string& path, std::string& error);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // Open once a database is in use: at once when the file was there, else from the first
    // event stored.
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Why the store is closed, or what was set aside and why; empty when all went well.
    const std::string& Problem() const { return problem_; }
    // Where damaged databases went, in order.
    const std::vector<std::string>& SetAside() const { return setAside_; }

    // Stores the event (seq and sent are ignored) and returns its number once committed;
    // 0 when it could not be stored.
    std::int64_t Append(const StoredEvent& event);
    // The oldest unsent events, at most `limit`.
    std::vector<StoredEvent> Unsent(std::size_t limit);
    // Marks events sent, in one transaction, and forgets the oldest sent ones beyond the
    // newest KEEP_SENT (unsent events are never dropped).
    bool MarkSent(const std::vector<std::int64_t>& seqs);
    static constexpr std::int64_t KEEP_SENT = 10000;
    // Everything stored, oldest first.
    std::vector<StoredEvent> All();
    std::size_t UnsentCount();
    // The number of the newest event ever stored (numbers only grow, forgotten events
    // included), or 0; reads no more than the end of the table.
    std::int64_t LastSeq();

    // "YYYY-MM-DDTHH:MM:SS.mmmZ" of the application's UTC clock.
    static std::string UtcNowText();

private:
    EventStore() = default;
    bool EnsureOpen();
    bool OpenDatabase(bool create);
    void SetAsideAndRestart(const std::string& why);
    std::vector<StoredEvent> Query(const std::string& sql, std::int64_t limit);

    std::string path_;
    std::string problem_;
    std::vector<std::string> setAside_;
    std::unique_ptr<SqliteDb> db_;
    bool triedToOpen_ = false;
};

}  // namespace mf
