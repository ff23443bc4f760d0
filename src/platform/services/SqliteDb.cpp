/*
 * Wraps an SQLite connection and its prepared statements so that each handle has one owner and is
 * released by a destructor. Open makes the connection, Prepare compiles SQL on it, and a Statement
 * is then bound, stepped and read row by row. Statements must be destroyed before their SqliteDb,
 * because sqlite3_close refuses while one is unfinalized. The connection is opened without a
 * mutex, so two threads must not use it at once.
 */
#include "platform/services/SqliteDb.h"

#include <sqlite3.h>

namespace mf {

SqliteDb::Statement::Statement(Statement&& other) noexcept
    : stmt_(other.stmt_), error_(other.error_) {
    other.stmt_ = nullptr;
}

SqliteDb::Statement& SqliteDb::Statement::operator=(Statement&& other) noexcept {
    // A self-move would otherwise finalize the very handle it keeps.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        error_ = other.error_;
        other.stmt_ = nullptr;
    }
    return *this;
}

SqliteDb::Statement::~Statement() { sqlite3_finalize(stmt_); }

void SqliteDb::Statement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}
void SqliteDb::Statement::Bind(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
void SqliteDb::Statement::Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so `value` may be gone before Step runs.
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}
void SqliteDb::Statement::BindNull(int index) { sqlite3_bind_null(stmt_, index); }

bool SqliteDb::Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // Clearing the code on SQLITE_DONE lets a caller tell the end of the rows from a failure.
    error_ = rc == SQLITE_DONE ? 0 : rc;
    return false;
}

void SqliteDb::Statement::Reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bindings; once cleared, a parameter not bound again reads as NULL.
    sqlite3_clear_bindings(stmt_);
    error_ = 0;
}

std::int64_t SqliteDb::Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteDb::Statement::Real(int column) const { return sqlite3_column_double(stmt_, column); }
std::string SqliteDb::Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    if (!text) return {};
    // The byte count is asked after the text, since fetching the text may convert the value and
    // change its length.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}
bool SqliteDb::Statement::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::unique_ptr<SqliteDb> SqliteDb::Open(const std::string& path, Mode mode, std::string& error) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::Create) flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        error = path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 0);
    // Another process (the `events` command) may read while the game writes.
    sqlite3_busy_timeout(db, 2000);
    return std::unique_ptr<SqliteDb>(new SqliteDb(db));
}

SqliteDb::~SqliteDb() { sqlite3_close(db_); }

bool SqliteDb::Exec(const std::string& sql) {
    lastCode_ = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    return lastCode_ == SQLITE_OK;
}

SqliteDb::Statement SqliteDb::Prepare(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    lastCode_ = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (lastCode_ != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return Statement();
    }
    return Statement(stmt);
}

std::string SqliteDb::Error() const { return sqlite3_errmsg(db_); }

bool SqliteDb::IsDamage(int code) {
    // The low byte is the primary code: 267 (SQLITE_CORRUPT_VTAB) becomes 11, SQLITE_CORRUPT.
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

}  // namespace mf
