#pragma once

#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Typed values (32-bit integer, float, string) under string keys, kept in one SQLite file.
//
// Every set, delete and delete-all is one transaction, committed (write-ahead log, full sync)
// before the call returns: a crash or a kill at any moment leaves the old value or the new one,
// never a damaged store.
//
// Reading a key that holds a value of another type gives the caller's default, as other engines'
// preference stores do; HasKey is true for a value of any type, and a set of one type replaces a
// value of another.
class PrefsStore {
public:
    enum class Kind { Int = 0, Float = 1, String = 2 };

    // Opens the store at path, creating it (and nothing else: the folder must exist) when absent.
    // A file that cannot be read as a store (not a database, damaged, truncated, of another
    // schema) is renamed to path + ".broken-YYYYMMDD-HHMMSS", with a log line that names the new
    // name, and a fresh store takes its place. When no file can be used at all (a locked or
    // read-only file, a full disk) the store lives in memory for this run and the file is left
    // alone. Never returns null.
    static std::unique_ptr<PrefsStore> Open(const std::string& path);
    // A store that keeps nothing across runs.
    static std::unique_ptr<PrefsStore> OpenInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool HasKey(const std::string& key) const;
    // The type of the stored value; empty when the key is absent.
    std::optional<Kind> KindOf(const std::string& key) const;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    // False (with a log line) when the value could not be committed; the old value then stays.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();

    // Every set is already on disk; this folds the write-ahead log back into the main file so the
    // store is one self-contained file (for a backup or a copy to another device).
    bool Save();

    // SQLite's own consistency check: "ok" for a sound store, otherwise its first complaint.
    std::string IntegrityCheck() const;

    // The file in use; empty for a store in memory.
    const std::string& Path() const { return m_path; }
    bool IsInMemory() const { return m_path.empty(); }

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class OpenFailure { None, Unreadable, Unavailable };
    static std::unique_ptr<PrefsStore> TryOpen(const std::string& path, OpenFailure& failure, std::string& reason);
    static std::string MoveAside(const std::string& path);

    PrefsStore(Db db, std::string path);
    bool Prepare(std::string& reason);
    // Runs a bound write statement as its own transaction; false with a log line on failure.
    bool Commit(sqlite3_stmt* statement, const std::string& what);
    // Leaves the select statement on the key's row; false when the key is absent.
    bool Find(const std::string& key) const;
    std::string Where() const;

    Db m_db;
    std::string m_path;
    Statement m_select;
    Statement m_upsert;
    Statement m_delete;
    Statement m_deleteAll;
};

}  // namespace engine
