#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace mf {

// The one door to SQLite: a database file, plain statements for set-up and prepared ones with
// bound parameters for everything that carries data. Nothing else includes sqlite3.h, so the
// browser build can put SQLite compiled from source behind the same class.
class SqliteDb {
public:
    class Statement {
    public:
        Statement() = default;
        Statement(Statement&& other) noexcept;
        Statement& operator=(Statement&& other) noexcept;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        ~Statement();

        explicit operator bool() const { return stmt_ != nullptr; }
        // Parameters count from 1, as in the SQL text's `?`s.
        void Bind(int index, std::int64_t value);
        void Bind(int index, double value);
        void Bind(int index, const std::string& value);
        void BindNull(int index);
        // True when a row is there to read; false when done or on an error (see Error()).
        bool Step();
        // Ready to run again with new parameters.
        void Reset();
        std::int64_t Int(int column) const;
        double Real(int column) const;
        std::string Text(int column) const;
        bool IsNull(int column) const;
        // The result code of the last Step when it failed, else 0.
        int Error() const { return error_; }

    private:
        friend class SqliteDb;
        explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
        sqlite3_stmt* stmt_ = nullptr;
        int error_ = 0;
    };

    enum class Mode { Create, ExistingOnly };

    // Opens (or creates) the file; null with `error` set when that fails.
    static std::unique_ptr<SqliteDb> Open(const std::string& path, Mode mode, std::string& error);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Runs SQL without parameters (pragmas, tables, transactions); false with Error() set on
    // failure.
    bool Exec(const std::string& sql);
    // An empty statement on failure, with Error() set.
    Statement Prepare(const std::string& sql);
    // The text of the last failure.
    std::string Error() const;
    // Whether a result code says the file is not a sound database.
    static bool IsDamage(int code);
    int LastCode() const { return lastCode_; }

private:
    explicit SqliteDb(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
    int lastCode_ = 0;
};

}  // namespace mf
