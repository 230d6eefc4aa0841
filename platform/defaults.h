// The per-user settings and records store.
//
// Values are QVariant trees of strings, numbers, booleans, byte arrays, URLs,
// lists and maps. The registration domain lives in memory only and answers keys
// the user never changed; setObject writes through to an SQLite file under
// $XDG_CONFIG_HOME/zembrix/ (one transaction per write, values encoded as CBOR,
// URLs as CBOR tag 32; see defaults_sqlite.h and defaults_cbor.h). Integer and
// boolean values are interchangeable on reading, as the typed getters promise
// (defaults_values.h).
//
// A value read back has the type its encoding gives: integers as qint64, maps
// as QVariantMap, lists as QVariantList, floats and doubles as written.
//
// Several players may use one file. Reads notice what another player wrote
// (a cheap version check per read); a write replaces only its own key, so the
// last writer wins per key.
//
// A store file that cannot be read is moved aside and the store starts on the
// registered values; a single value that does not decode, or holds a NaN or an
// infinity anywhere inside, is ignored (logged once) and its key answers the
// registered value.
//
// Problems of the file are told once each (StoreProblem): a file that can only
// be read, one that cannot be used at all, a full disk. The reporter, when set,
// hears of a problem met before it was set too.
//
// Thread: any thread may read or write; mutex_ guards every field below and the
// backing store. The player writes from the main thread.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/defaults_sqlite.h"

// What keeps settings from being saved.
enum class StoreProblem {
    ReadOnly,     // the file opened read-only: values are read, writes are lost
    Unusable,     // no file at all: values live in memory for this run
    Full,         // the disk (or the file's limit) is full
    WriteFailed,  // any other write failure
};

class Defaults {
public:
    // The process-wide store (the file at standardDatabasePath()).
    static Defaults& standard();

    // $XDG_CONFIG_HOME/zembrix/settings.sqlite3, ~/.config/zembrix/... when the
    // variable is unset or not an absolute path.
    static QString standardDatabasePath();

    // A store over a given SQLite file (tests, the command-line companion).
    // An empty path keeps everything in memory.
    explicit Defaults(const QString& databasePath, StoreAccess access = {});
    ~Defaults();
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    // Adds to (or replaces keys of) the registration domain; never written.
    void registerDefaults(const QVariantMap& registration);

    // The value in force: the stored one, else the registered one, else invalid.
    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;   // "" when absent or not text or a number
    qint64 integerForKey(const QString& key) const;   // 0 when absent
    float floatForKey(const QString& key) const;      // 0.0 when absent
    bool boolForKey(const QString& key) const;        // NO when absent
    QByteArray dataForKey(const QString& key) const;  // empty when absent
    QVariantMap dictionaryForKey(const QString& key) const;

    // Writes one value at once (one transaction); an invalid QVariant removes the
    // key. The value is in force for this run even when the file could not take it;
    // false then, or when the value holds a type the store cannot keep or a
    // number that is not finite (nothing changes in those cases).
    bool setObject(const QVariant& value, const QString& key);
    bool removeObjectForKey(const QString& key);

    // Keys the user stored (not the registered ones), and all keys in force, sorted.
    QStringList storedKeys() const;
    QStringList allKeys() const;

    QString databasePath() const;

    // The problems met so far, in the order met.
    QList<StoreProblem> problems() const;
    // Hears of each kind of problem once, on the thread that met it (outside
    // the store's lock); problems already met are told at once.
    void setProblemReporter(std::function<void(StoreProblem)> reporter);

private:
    // After a write: what to call, outside the lock, when it met a new problem.
    std::function<void()> newWriteProblemLocked(bool written);

    void refreshLocked() const;
    void mergeRowsLocked(const QHash<QString, QByteArray>& rows) const;

    mutable std::mutex mutex_;
    QVariantMap registered_;
    mutable QVariantMap cache_;               // decoded stored values
    mutable QHash<QString, QByteArray> raw_;  // their stored bytes, to skip decoding what did not change
    mutable QSet<QString> undecodable_;       // keys already logged as not decoding
    std::unique_ptr<DefaultsBackingStore> backing_;  // null: memory only
    QString path_;
    QList<StoreProblem> problems_;
    std::function<void(StoreProblem)> reporter_;
};
