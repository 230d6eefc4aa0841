// The file behind Defaults: one SQLite table mapping a key to its CBOR value.
//
// Durability: WAL journal with synchronous=NORMAL. Every write is a single
// autocommit statement, so a process killed at any instant leaves either the old
// or the new value of that key and a file that opens; a power cut can lose the
// last writes but never corrupts the file. FULL would fsync on every write, and
// the player writes at every slider step, so the main thread would stall on the
// disk for what only a power cut can take back.
//
// Several players may share the file: SQLite's locks serialise writers and the
// busy timeout makes a writer wait its turn instead of failing; a write upserts
// one row and reads nothing, so the last writer wins per key.
//
// Privacy: the file and its -wal and -shm companions are the user's alone
// (0600): viewing history is in them, and the companions outlive a killed player.
//
// A folder this process cannot write (or StoreAccess::ReadOnly) opens an
// existing file read-only: the values are there, and every write fails.
//
// Layout: PRAGMA user_version holds kDefaultsLayoutVersion. A file that is not a
// database, fails its integrity check, or holds another layout is moved aside
// (kept beside the new one, never deleted), one line is logged, and a fresh file
// takes its place.
//
// Thread: not synchronised; Defaults calls it under its own lock.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// The layout this build reads and writes (the schema of one key-value table).
inline constexpr int kDefaultsLayoutVersion = 1;

// How a store is opened. pageLimit caps the file's size in pages (0: SQLite's
// own limit), which is how a full disk is brought about on purpose.
struct StoreAccess {
    bool readOnly = false;
    int pageLimit = 0;
};

// Why the last write did not reach the file.
enum class StoreWriteFailure { None, ReadOnly, Full, Other };

class DefaultsBackingStore {
public:
    // Opens or creates the file at path, repairing as described above. Null when
    // no file can be used at all (folder not writable and no file yet, ...);
    // that is logged once and the caller keeps its values in memory.
    static std::unique_ptr<DefaultsBackingStore> open(const QString& path, StoreAccess access = {});

    bool isReadOnly() const { return readOnly_; }
    StoreWriteFailure lastWriteFailure() const { return lastWriteFailure_; }
    ~DefaultsBackingStore();
    DefaultsBackingStore(const DefaultsBackingStore&) = delete;
    DefaultsBackingStore& operator=(const DefaultsBackingStore&) = delete;

    // True when another connection (another player) committed since the last call.
    bool changedElsewhere();

    // Every stored row, key to encoded value; nullopt when the file cannot be read.
    std::optional<QHash<QString, QByteArray>> readAll();

    // Each is one transaction. False when it did not reach the file.
    bool write(const QString& key, const QByteArray& encoded);
    bool remove(const QString& key);

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    struct Opening;

    DefaultsBackingStore(Database db, QString path);
    static Opening openChecked(const QString& path, StoreAccess access);
    static Opening openReadOnly(const QString& path);
    bool prepareStatements();
    bool finishStatement(sqlite3_stmt* statement, int lastRc, const char* operation);

    // Declared first so that the statements are finalised before it closes.
    Database db_;
    Statement selectAll_;
    Statement upsert_;
    Statement erase_;
    Statement dataVersion_;
    QString path_;
    qint64 lastDataVersion_ = -1;
    bool reportedFailure_ = false;  // runtime failures are logged once per run
    bool readOnly_ = false;
    StoreWriteFailure lastWriteFailure_ = StoreWriteFailure::None;
};
