/*
 * Reads and changes a store's SQLite file with plain SQL, so a test can compare what Defaults
 * reports with what the file holds. Each database helper opens its own Connection, does one piece
 * of work and closes it on return, so no state is kept between calls. Failure comes back as a
 * marker, false or -1, without a reason. Listing the files set aside looks at the folder alone and
 * opens no database.
 */
#include "store_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace store_file {

namespace {

// Owns one SQLite handle for the length of a helper call, with db null when the open failed.
// SQLite can hand back a handle even then, so it is closed before being cleared; closing null in
// the destructor does nothing.
struct Connection {
    explicit Connection(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
        // Waits up to 5000 ms for a lock held by another connection, such as a Defaults open on
        // the same file, instead of failing at once.
        if (db) sqlite3_busy_timeout(db, 5000);
    }
    ~Connection() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

}  // namespace

QStringList keys(const QString& path) {
    Connection c(path);
    QStringList result;
    sqlite3_stmt* statement = nullptr;
    // The marker keeps an unreadable file or a missing table apart from an empty table, which
    // gives an empty list.
    if (!c.db || sqlite3_prepare_v2(c.db, "SELECT key FROM defaults ORDER BY key", -1, &statement, nullptr) != SQLITE_OK)
        return {QStringLiteral("<unreadable>")};
    while (sqlite3_step(statement) == SQLITE_ROW)
        result.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    return result;
}

bool exec(const QString& path, const QString& sql) {
    // SQLite creates a missing file but not its folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    Connection c(path);
    return c.db && sqlite3_exec(c.db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool plant(const QString& path, const QString& key, const QByteArray& bytes) {
    Connection c(path);
    sqlite3_stmt* statement = nullptr;
    if (!c.db || sqlite3_prepare_v2(c.db, "INSERT OR REPLACE INTO defaults(key, value) VALUES(?1, ?2)", -1, &statement,
                                    nullptr) != SQLITE_OK)
        return false;
    const QByteArray utf8 = key.toUtf8();
    sqlite3_bind_text(statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(statement, 2, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    // The statement must be finalized before c goes out of scope, because sqlite3_close refuses to
    // close a connection that still has one.
    sqlite3_finalize(statement);
    return ok;
}

int layoutVersion(const QString& path) {
    Connection c(path);
    sqlite3_stmt* statement = nullptr;
    if (!c.db || sqlite3_prepare_v2(c.db, "PRAGMA user_version", -1, &statement, nullptr) != SQLITE_OK) return -1;
    const int version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return version;
}

QStringList asideFiles(const QString& path, const QString& label) {
    const QFileInfo info(path);
    // For settings.sqlite3 and the label broken the prefix is "settings.sqlite3.broken-". The -wal
    // and -shm companions are skipped below, so one database set aside counts once.
    const QString prefix = QStringLiteral("%1.%2-").arg(info.fileName(), label);
    QStringList found;
    for (const QString& name : info.dir().entryList(QDir::Files, QDir::Name))
        if (name.startsWith(prefix) && !name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-shm")))
            found.append(info.dir().filePath(name));
    return found;
}

}  // namespace store_file
