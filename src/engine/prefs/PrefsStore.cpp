#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Another process holding the file (a second copy of the game) gets this long to let go.
constexpr int BUSY_TIMEOUT_MS = 2000;

// A value column without a declared type keeps each value exactly as bound (integer, real or
// text); the kind column says which getter it belongs to.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// Resets a statement when the read that stepped it is done, so its read lock never outlives
// the call.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : m_statement(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* m_statement;
};

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || code == SQLITE_IOERR_SHORT_READ;
}

std::string Describe(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    if (db) {
        const char* detail = sqlite3_errmsg(db);
        if (detail && text != detail) text += std::string(": ") + detail;
    }
    return text;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool BindKey(sqlite3_stmt* statement, const std::string& key) {
    return sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

}  // namespace

void PrefsStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PrefsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

PrefsStore::PrefsStore(Db db, std::string path) : m_db(std::move(db)), m_path(std::move(path)) {}

PrefsStore::~PrefsStore() {
    // Statements first: the connection only closes cleanly once they are gone.
    m_select.reset();
    m_upsert.reset();
    m_delete.reset();
    m_deleteAll.reset();
    m_db.reset();
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path) {
    OpenFailure failure = OpenFailure::None;
    std::string reason;
    if (auto store = TryOpen(path, failure, reason)) return store;

    if (failure == OpenFailure::Unreadable) {
        const std::string aside = MoveAside(path);
        if (!aside.empty()) {
            Log::Error("preferences store " + path + " is unreadable (" + reason + "); moved it to " + aside +
                       " and started a fresh store");
            if (auto store = TryOpen(path, failure, reason)) return store;
        }
    }
    Log::Error("cannot use the preferences store " + path + " (" + reason +
               "); settings and progress are kept in memory for this run only");
    return OpenInMemory();
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    OpenFailure failure = OpenFailure::None;
    std::string reason;
    auto store = TryOpen("", failure, reason);
    if (!store) {
        // Only an exhausted process gets here; nothing sensible is left to do.
        Log::Error("cannot create a preferences store in memory: " + reason);
        std::abort();
    }
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::TryOpen(const std::string& path, OpenFailure& failure, std::string& reason) {
    const bool inMemory = path.empty();
    const bool existed = !inMemory && fs::exists(path);
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(inMemory ? ":memory:" : path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               nullptr);
    Db db(raw);
    if (code != SQLITE_OK) {
        reason = Describe(db.get(), code);
        failure = existed && (code & 0xff) == SQLITE_CANTOPEN ? OpenFailure::Unreadable : OpenFailure::Unavailable;
        if (IsDamage(code)) failure = OpenFailure::Unreadable;
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), BUSY_TIMEOUT_MS);

    auto fail = [&](int failedCode, bool schemaProblem) -> std::unique_ptr<PrefsStore> {
        reason = Describe(db.get(), failedCode);
        failure = IsDamage(failedCode) || schemaProblem ? OpenFailure::Unreadable : OpenFailure::Unavailable;
        return nullptr;
    };

    // Everything up to the schema only reads, so a file that turns out not to be ours is moved
    // aside exactly as it was found. A quick check walks every page: a truncated or damaged file
    // can pass the header check, and a file of garbage shows itself on the first read (SQLite
    // opens lazily).
    auto collect = [](void* out, int, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (text.empty() && values[0]) text = values[0];
        return 0;
    };
    std::string verdict;
    if ((code = sqlite3_exec(db.get(), "PRAGMA quick_check(1)", collect, &verdict, nullptr)) != SQLITE_OK)
        return fail(code, false);
    if (verdict != "ok") {
        reason = "damaged: " + verdict;
        failure = OpenFailure::Unreadable;
        return nullptr;
    }
    // A "prefs" table of some other program's making.
    std::string existing;
    if ((code = sqlite3_exec(db.get(), "SELECT type FROM sqlite_schema WHERE name = 'prefs'", collect, &existing,
                             nullptr)) != SQLITE_OK)
        return fail(code, false);
    if (!existing.empty() &&
        (code = sqlite3_exec(db.get(), "SELECT key, kind, value FROM prefs LIMIT 0", nullptr, nullptr, nullptr)) !=
            SQLITE_OK)
        return fail(code, true);

    if (!inMemory) {
        if ((code = sqlite3_exec(db.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(code, false);
    }
    if ((code = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(code, false);
    if ((code = sqlite3_exec(db.get(), SCHEMA, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(code, false);

    std::unique_ptr<PrefsStore> store(new PrefsStore(std::move(db), path));
    if (!store->Prepare(reason)) {
        // The schema was checked above, so this is the library failing, not the file.
        failure = OpenFailure::Unavailable;
        return nullptr;
    }
    failure = OpenFailure::None;
    return store;
}

bool PrefsStore::Prepare(std::string& reason) {
    auto prepare = [&](const char* sql, Statement& out) {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        out.reset(statement);
        if (code != SQLITE_OK) reason = Describe(m_db.get(), code);
        return code == SQLITE_OK;
    };
    return prepare("SELECT kind, value FROM prefs WHERE key = ?1", m_select) &&
           prepare("INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                   m_upsert) &&
           prepare("DELETE FROM prefs WHERE key = ?1", m_delete) && prepare("DELETE FROM prefs", m_deleteAll);
}

std::string PrefsStore::MoveAside(const std::string& path) {
    const std::string stamp = path + ".broken-" + TimeStamp();
    std::string target = stamp;
    for (int n = 2; fs::exists(target) || fs::exists(target + "-wal"); ++n) target = stamp + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("cannot move the unreadable preferences store " + path + " aside: " + ec.message());
        return "";
    }
    // A log left beside a file it does not belong to would be replayed into the fresh store; it
    // goes with the file it was written for. The shared-memory index is rebuilt from the log.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
    }
    fs::remove(path + "-shm", ec);
    return target;
}

std::string PrefsStore::Where() const { return IsInMemory() ? std::string("the preferences in memory") : m_path; }

bool PrefsStore::Find(const std::string& key) const {
    if (!BindKey(m_select.get(), key)) return false;
    const int code = sqlite3_step(m_select.get());
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) Log::Error("cannot read preference " + key + " from " + Where() + ": " + Describe(m_db.get(), code));
    return false;
}

bool PrefsStore::HasKey(const std::string& key) const {
    ResetOnExit reset(m_select.get());
    return Find(key);
}

std::optional<PrefsStore::Kind> PrefsStore::KindOf(const std::string& key) const {
    ResetOnExit reset(m_select.get());
    if (!Find(key)) return std::nullopt;
    switch (sqlite3_column_int(m_select.get(), 0)) {
        case static_cast<int>(Kind::Int): return Kind::Int;
        case static_cast<int>(Kind::Float): return Kind::Float;
        case static_cast<int>(Kind::String): return Kind::String;
        default: return std::nullopt;
    }
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    ResetOnExit reset(m_select.get());
    if (!Find(key) || sqlite3_column_int(m_select.get(), 0) != static_cast<int>(Kind::Int)) return defaultValue;
    if (sqlite3_column_type(m_select.get(), 1) != SQLITE_INTEGER) return defaultValue;
    const sqlite3_int64 value = sqlite3_column_int64(m_select.get(), 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(value);
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    ResetOnExit reset(m_select.get());
    if (!Find(key) || sqlite3_column_int(m_select.get(), 0) != static_cast<int>(Kind::Float)) return defaultValue;
    switch (sqlite3_column_type(m_select.get(), 1)) {
        case SQLITE_FLOAT:
        case SQLITE_INTEGER: return static_cast<float>(sqlite3_column_double(m_select.get(), 1));
        // SQLite keeps no NaN; a float stored as NULL was one.
        case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
        default: return defaultValue;
    }
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    ResetOnExit reset(m_select.get());
    if (!Find(key) || sqlite3_column_int(m_select.get(), 0) != static_cast<int>(Kind::String)) return defaultValue;
    const auto* text = static_cast<const char*>(sqlite3_column_blob(m_select.get(), 1));
    const int size = sqlite3_column_bytes(m_select.get(), 1);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool PrefsStore::Commit(sqlite3_stmt* statement, const std::string& what) {
    ResetOnExit reset(statement);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) return true;
    Log::Error("cannot " + what + " in " + Where() + ": " + Describe(m_db.get(), code));
    return false;
}

bool PrefsStore::SetInt(const std::string& key, int value) {
    sqlite3_stmt* statement = m_upsert.get();
    BindKey(statement, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
    sqlite3_bind_int(statement, 3, value);
    return Commit(statement, "store preference " + key);
}

bool PrefsStore::SetFloat(const std::string& key, float value) {
    sqlite3_stmt* statement = m_upsert.get();
    BindKey(statement, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float));
    if (std::isnan(value))
        sqlite3_bind_null(statement, 3);
    else
        sqlite3_bind_double(statement, 3, static_cast<double>(value));
    return Commit(statement, "store preference " + key);
}

bool PrefsStore::SetString(const std::string& key, const std::string& value) {
    sqlite3_stmt* statement = m_upsert.get();
    BindKey(statement, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String));
    // Bound by length, so the bytes come back exactly, embedded zeros and all.
    sqlite3_bind_text(statement, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return Commit(statement, "store preference " + key);
}

bool PrefsStore::DeleteKey(const std::string& key) {
    BindKey(m_delete.get(), key);
    return Commit(m_delete.get(), "delete preference " + key);
}

bool PrefsStore::DeleteAll() { return Commit(m_deleteAll.get(), "delete all preferences"); }

bool PrefsStore::Save() {
    if (IsInMemory()) return true;
    const int code = sqlite3_exec(m_db.get(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    Log::Warning("cannot fold the write-ahead log into " + m_path + ": " + Describe(m_db.get(), code));
    return false;
}

std::string PrefsStore::IntegrityCheck() const {
    std::string verdict;
    auto collect = [](void* out, int, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (text.empty() && values[0]) text = values[0];
        return 0;
    };
    const int code = sqlite3_exec(m_db.get(), "PRAGMA integrity_check(1)", collect, &verdict, nullptr);
    if (code != SQLITE_OK) return Describe(m_db.get(), code);
    return verdict;
}

}  // namespace engine
