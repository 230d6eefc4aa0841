/*
 * Keeps key-value rows in an SQLite file and decides at opening what to do with a file it cannot
 * use. open() chooses between openReadOnly and openChecked; the latter creates, configures and
 * verifies the file and reports an outcome that tells open() whether to move the file aside and
 * try once more. A store is handed out only after prepareStatements has succeeded and
 * changedElsewhere has set its baseline. From then on reads and writes step those prepared
 * statements and end in finishStatement, which resets them, records write failures and logs the
 * first failure.
 */
#include "platform/defaults_sqlite.h"

#include "platform/defaults_aside.h"
#include "platform/exception_log.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a write waits for another player's transaction before giving up;
// writes take milliseconds, so only a hung process can exhaust it.
constexpr int kBusyTimeoutMs = 5000;

const char* const kLogName = "Defaults";

// Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT. Busy, permission and I/O errors are not damage, so they never
// cause a file to be moved aside.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Holds copies, so it stays valid after the statement it came from is finalised.
struct Answer {
    int rc = SQLITE_OK;
    QString text;   // first column of the first row, when there is one
    QString error;  // SQLite's message when rc is not SQLITE_OK
};

QString errorText(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Runs one statement and keeps the first cell it answers (pragmas, counts).
Answer ask(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    Answer answer;
    answer.rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (answer.rc == SQLITE_OK) {
        answer.rc = sqlite3_step(statement);
        if (answer.rc == SQLITE_ROW)
            answer.text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // A row and a plain finish both count as success, so callers test for SQLITE_OK only. A
        // statement without rows leaves text empty.
        if (answer.rc == SQLITE_ROW || answer.rc == SQLITE_DONE) answer.rc = SQLITE_OK;
    }
    // The message belongs to the connection's latest call, so it is fetched before the statement
    // is finalised.
    if (answer.rc != SQLITE_OK) answer.error = errorText(db);
    sqlite3_finalize(statement);
    return answer;
}

// 0600: the store holds what the user watched, for nobody else to read.
constexpr mode_t kPrivateFileMode = S_IRUSR | S_IWUSR;

// Viewing history is private: the file and the companions SQLite keeps beside it.
void keepPrivate(const QString& path) {
    // Also narrows files that already existed with a wider mode. A companion that is not there
    // makes its chmod fail, which is ignored.
    for (const char* suffix : {"", "-wal", "-shm"})
        ::chmod(QFile::encodeName(path + QLatin1String(suffix)).constData(), kPrivateFileMode);
}

// SQLite gives its companions the mode of the database file, so a new file is
// made 0600 before SQLite first opens it.
void createPrivateFile(const QString& path) {
    // O_EXCL makes this fail on an existing file, which is left exactly as it is; SQLite then
    // opens that file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
    if (fd >= 0) ::close(fd);
}

bool isWritableFolder(const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

// Expects the result of a step, so success is SQLITE_DONE and not SQLITE_OK. A write that ran out
// of its busy timeout counts as Other.
StoreWriteFailure failureOf(int rc) {
    switch (rc & 0xff) {
    case SQLITE_DONE: return StoreWriteFailure::None;
    case SQLITE_FULL: return StoreWriteFailure::Full;
    case SQLITE_READONLY: return StoreWriteFailure::ReadOnly;
    default: return StoreWriteFailure::Other;
    }
}

}  // namespace

// The result of one attempt. Damaged and OtherLayout allow open() to move the file aside; Unusable
// means that it must stay where it is. The store is set only with Ready.
struct DefaultsBackingStore::Opening {
    enum Outcome { Ready, Damaged, OtherLayout, Unusable };
    Outcome outcome = Unusable;
    QString reason;
    std::unique_ptr<DefaultsBackingStore> store;
};

void DefaultsBackingStore::DatabaseCloser::operator()(sqlite3* db) const {
    // Unlike sqlite3_close, this variant does not refuse while statements remain; it puts off the
    // closing until they are finalised.
    sqlite3_close_v2(db);
}

void DefaultsBackingStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// Takes over the connection. The statements are still empty, so nothing may be read or written
// before prepareStatements succeeds.
DefaultsBackingStore::DefaultsBackingStore(Database db, QString path)
    : db_(std::move(db)), path_(std::move(path)) {}

DefaultsBackingStore::~DefaultsBackingStore() = default;

namespace {

// A fresh file gets the layout; a file with tables but no version is someone else's.
// Both happen in one immediate transaction so a second player starting at the
// same moment sees either nothing or the finished layout.
std::pair<Answer, bool> createLayoutIfEmpty(sqlite3* db) {
    // For statements whose rows do not matter; sqlite3_exec also accepts several in one string, as
    // the layout below needs.
    auto run = [db](const char* sql) {
        Answer answer{sqlite3_exec(db, sql, nullptr, nullptr, nullptr), {}, {}};
        if (answer.rc != SQLITE_OK) answer.error = errorText(db);
        return answer;
    };
    // IMMEDIATE takes the write lock at once, so no other connection can add tables between the
    // count and the creation.
    const Answer begin = run("BEGIN IMMEDIATE");
    if (begin.rc != SQLITE_OK) return {begin, false};
    const Answer tables = ask(db, "SELECT count(*) FROM sqlite_schema");
    if (tables.rc != SQLITE_OK || tables.text != QLatin1String("0")) {
        run("ROLLBACK");
        // The second member is true only when the count was read and is not zero. A failed count
        // is reported through its code instead.
        return {tables, tables.rc == SQLITE_OK};
    }
    const QByteArray sql = QByteArrayLiteral(
        "CREATE TABLE defaults(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;"
        "PRAGMA user_version = ") + QByteArray::number(kDefaultsLayoutVersion) + "; COMMIT";
    const Answer created = run(sql.constData());
    // sqlite3_exec stops at the first failing statement, which can leave the transaction open. The
    // message is already stored in created, so the rollback cannot replace it.
    if (created.rc != SQLITE_OK) run("ROLLBACK");
    return {created, false};
}

}  // namespace

// One attempt at a writable opening. Every early return closes the connection through db, so the
// caller is free to rename the file afterwards.
DefaultsBackingStore::Opening DefaultsBackingStore::openChecked(const QString& path, StoreAccess access) {
    createPrivateFile(path);
    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite normally hands out a handle even when opening fails. Owning it before the check
    // closes it in that case too and lets the error text be read from it.
    Database db(raw);
    auto failed = [](const Answer& answer) {
        return Opening{isDamage(answer.rc) ? Opening::Damaged : Opening::Unusable, answer.error, nullptr};
    };
    if (openRc != SQLITE_OK) return failed({openRc, {}, errorText(db.get())});
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // The first statement reads the header: a file that is not a database fails here.
    const Answer journal = ask(db.get(), "PRAGMA journal_mode = WAL");
    if (journal.rc != SQLITE_OK) return failed(journal);
    // SQLite does not report a refused mode as an error but answers with the mode still in force,
    // so the text has to be compared.
    if (journal.text != QLatin1String("wal")) return {Opening::Unusable, QStringLiteral("no WAL journal"), nullptr};
    keepPrivate(path);
    // Applied before the layout is made, so creating the table is subject to the limit too.
    if (access.pageLimit > 0) {
        const QByteArray limit = "PRAGMA max_page_count = " + QByteArray::number(access.pageLimit);
        const Answer limited = ask(db.get(), limit.constData());
        if (limited.rc != SQLITE_OK) return failed(limited);
    }
    const Answer sync = ask(db.get(), "PRAGMA synchronous = NORMAL");
    if (sync.rc != SQLITE_OK) return failed(sync);
    const Answer check = ask(db.get(), "PRAGMA quick_check");
    if (check.rc != SQLITE_OK) return failed(check);
    // A healthy file answers one row, "ok". Otherwise the first problem found is the answer, and
    // it becomes the reason in the log.
    if (check.text != QLatin1String("ok")) return {Opening::Damaged, check.text, nullptr};

    const Answer version = ask(db.get(), "PRAGMA user_version");
    if (version.rc != SQLITE_OK) return failed(version);
    const int layout = version.text.toInt();
    // 0 is what SQLite reports for a file that was never given a version: a new one, or one made
    // by another program. createLayoutIfEmpty tells them apart by the tables.
    if (layout == 0) {
        const auto [created, foreign] = createLayoutIfEmpty(db.get());
        if (foreign) return {Opening::OtherLayout, QStringLiteral("tables of an unknown layout"), nullptr};
        if (created.rc != SQLITE_OK) return failed(created);
    } else if (layout != kDefaultsLayoutVersion) {
        return {Opening::OtherLayout, QStringLiteral("layout version %1").arg(layout), nullptr};
    }
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<DefaultsBackingStore> store(new DefaultsBackingStore(std::move(db), path));
    // The version can match while the table or a column is missing. Compiling the statements
    // brings that out, and the file then counts as damaged.
    if (!store->prepareStatements())
        return {Opening::Damaged, errorText(store->db_.get()), nullptr};
    store->changedElsewhere();  // the baseline for later calls
    return {Opening::Ready, {}, std::move(store)};
}

// A file that cannot be written is read as it stands: no repair, no layout.
DefaultsBackingStore::Opening DefaultsBackingStore::openReadOnly(const QString& path) {
    if (!QFileInfo(path).isFile()) return {Opening::Unusable, QStringLiteral("no file to read"), nullptr};
    // A WAL file needs its -shm beside it; one that cannot be made there is
    // read as it stands on disk ("immutable").
    for (const char* parameters : {"?mode=ro", "?immutable=1"}) {
        // Encoding the path keeps its special characters out of the URI syntax: a "?" in a file
        // name becomes %3F and does not start the parameters.
        const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + parameters;
        sqlite3* raw = nullptr;
        const int openRc = sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        Database db(raw);
        if (openRc != SQLITE_OK) continue;
        // Opening alone may not touch the file, so this first read is where a missing -shm shows
        // up. The loop then goes on to the immutable form.
        const Answer version = ask(db.get(), "PRAGMA user_version");
        if (version.rc != SQLITE_OK) continue;
        // Another layout ends the search, since the second form would read the same file. The
        // outcome is Unusable because nothing is moved aside in read-only use.
        if (version.text.toInt() != kDefaultsLayoutVersion)
            return {Opening::Unusable, QStringLiteral("layout version %1").arg(version.text), nullptr};
        std::unique_ptr<DefaultsBackingStore> store(new DefaultsBackingStore(std::move(db), path));
        if (!store->prepareStatements()) return {Opening::Unusable, errorText(store->db_.get()), nullptr};
        store->readOnly_ = true;
        store->changedElsewhere();
        return {Opening::Ready, {}, std::move(store)};
    }
    return {Opening::Unusable, QStringLiteral("the file cannot be read"), nullptr};
}

// Tries at most twice. The first attempt may end with the file moved aside, and the second then
// starts on an empty path; if that fails too, the caller gets null. Each way out, except a normal
// first opening, logs one line.
std::unique_ptr<DefaultsBackingStore> DefaultsBackingStore::open(const QString& path, StoreAccess access) {
    const QString folder = QFileInfo(path).absolutePath();
    // A folder that does not exist yet is not taken for a read-only one; it goes on to be created
    // below.
    if (access.readOnly || (QFileInfo(folder).isDir() && !isWritableFolder(folder))) {
        Opening opening = openReadOnly(path);
        if (opening.outcome == Opening::Ready) {
            logException(kLogName, QStringLiteral("%1 is read-only; settings are read from it but not saved").arg(path));
            return std::move(opening.store);
        }
        logException(kLogName, QStringLiteral("%1 cannot be written or read (%2); settings are kept in memory for this run")
                                   .arg(path, opening.reason));
        return nullptr;
    }
    if (!ensurePrivateFolder(folder)) {
        logException(kLogName, QStringLiteral("%1 cannot be created; settings are kept in memory for this run")
                                   .arg(folder));
        return nullptr;
    }
    // A second player starting now must not move aside the file this one just made.
    FolderLock lock(folder);
    Opening first = openChecked(path, access);
    if (first.outcome == Opening::Ready) return std::move(first.store);
    // The file may be sound and merely locked or out of reach, so it is neither moved nor
    // replaced.
    if (first.outcome == Opening::Unusable) {
        logException(kLogName, QStringLiteral("%1 cannot be opened (%2); settings are kept in memory for this run")
                                   .arg(path, first.reason));
        return nullptr;
    }
    const QString label = first.outcome == Opening::Damaged ? QStringLiteral("broken") : QStringLiteral("layout");
    // The first attempt has closed its connection by now, so this process does not have the
    // database open during the rename.
    const QString aside = moveStoreAside(path, label);
    if (aside.isEmpty()) {
        logException(kLogName, QStringLiteral("%1 is unreadable (%2) and cannot be moved aside; "
                                              "settings are kept in memory for this run").arg(path, first.reason));
        return nullptr;
    }
    Opening second = openChecked(path, access);
    if (second.outcome != Opening::Ready) {
        logException(kLogName, QStringLiteral("%1 was unreadable (%2), kept as %3, and no new store can be made (%4); "
                                              "settings are kept in memory for this run")
                                   .arg(path, first.reason, aside, second.reason));
        return nullptr;
    }
    logException(kLogName, QStringLiteral("%1 was unreadable (%2); kept as %3, starting on defaults")
                               .arg(path, first.reason, aside));
    return std::move(second.store);
}

// Compiles the statements once for the life of the store. The chain stops at the first failure, so
// the connection's message still describes that one when the caller reads it.
bool DefaultsBackingStore::prepareStatements() {
    auto prepare = [this](const char* sql, Statement& into) {
        sqlite3_stmt* statement = nullptr;
        const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        into.reset(statement);
        return rc == SQLITE_OK;
    };
    return prepare("SELECT key, value FROM defaults", selectAll_)
        && prepare("INSERT OR REPLACE INTO defaults(key, value) VALUES(?1, ?2)", upsert_)
        && prepare("DELETE FROM defaults WHERE key = ?1", erase_)
        && prepare("PRAGMA data_version", dataVersion_);
}

// data_version moves when another connection commits, not for commits made through this one. With
// a baseline of 2, a foreign commit may give 3: this call returns true and the next, still seeing
// 3, false. The first call has only -1 to compare with and returns false.
bool DefaultsBackingStore::changedElsewhere() {
    qint64 version = lastDataVersion_;
    // If the step does not give a row, the old version stands and the call reports no change.
    if (sqlite3_step(dataVersion_.get()) == SQLITE_ROW) version = sqlite3_column_int64(dataVersion_.get(), 0);
    // Without the reset the statement would stay active and the next step would not start a new
    // query.
    sqlite3_reset(dataVersion_.get());
    const bool changed = lastDataVersion_ != -1 && version != lastDataVersion_;
    lastDataVersion_ = version;
    return changed;
}

std::optional<QHash<QString, QByteArray>> DefaultsBackingStore::readAll() {
    sqlite3_stmt* statement = selectAll_.get();
    QHash<QString, QByteArray> rows;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // The text is fetched before its length, so the byte count is that of the UTF-8 form. Both
        // pointers last only until the next step, so the row is copied inside the loop.
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const int keyBytes = sqlite3_column_bytes(statement, 0);
        const auto* value = static_cast<const char*>(sqlite3_column_blob(statement, 1));
        const int valueBytes = sqlite3_column_bytes(statement, 1);
        rows.insert(QString::fromUtf8(key, keyBytes), QByteArray(value, valueBytes));
    }
    // An error halfway drops the rows gathered so far, so a caller cannot take part of the table
    // for all of it.
    if (!finishStatement(statement, rc, "readAll")) return std::nullopt;
    return rows;
}

bool DefaultsBackingStore::write(const QString& key, const QByteArray& encoded) {
    const QByteArray utf8 = key.toUtf8();
    sqlite3_stmt* statement = upsert_.get();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on the life of
    // utf8. The explicit length means that no terminator is searched for.
    sqlite3_bind_text64(statement, 1, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_blob64(statement, 2, encoded.constData(), sqlite3_uint64(encoded.size()), SQLITE_TRANSIENT);
    return finishStatement(statement, sqlite3_step(statement), "setObject");
}

bool DefaultsBackingStore::remove(const QString& key) {
    const QByteArray utf8 = key.toUtf8();
    sqlite3_stmt* statement = erase_.get();
    sqlite3_bind_text64(statement, 1, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    // Deleting a key that is not stored also ends in SQLITE_DONE, so it returns true.
    return finishStatement(statement, sqlite3_step(statement), "removeObjectForKey");
}

// Readies a stepped statement for its next use and reports how its last step ended.
bool DefaultsBackingStore::finishStatement(sqlite3_stmt* statement, int lastRc, const char* operation) {
    const bool ok = lastRc == SQLITE_DONE;
    // Reading leaves the last write's result alone; a successful write or removal sets it back to
    // None.
    if (statement != selectAll_.get()) lastWriteFailure_ = failureOf(lastRc);
    // Fetched before the reset, while the failed step is still the connection's latest call.
    const QString why = ok ? QString() : errorText(db_.get());
    sqlite3_reset(statement);
    // Resetting keeps the bindings, so the copies of the key and value are released here and not
    // held until the next write.
    sqlite3_clear_bindings(statement);
    // The flag is never cleared, so later failures show only in the return value and, for writes,
    // in lastWriteFailure.
    if (!ok && !reportedFailure_) {
        reportedFailure_ = true;
        logException(QString::fromLatin1(operation), QStringLiteral("%1: %2").arg(path_, why));
    }
    return ok;
}
