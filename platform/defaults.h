// The per-user settings and records store.
//
// Values are QVariant trees of strings, numbers, booleans, byte arrays, URLs,
// lists and maps. The registration domain lives in memory only and answers keys
// the user never changed; setObject writes through to an SQLite file under
// $XDG_CONFIG_HOME/zembrix/ (one transaction per write, values encoded as CBOR,
// URLs as CBOR tag 32). Integer and boolean values are interchangeable on
// reading, as the typed getters promise.
//
// Thread: the main thread owns the store; reads from other threads are safe
// (an internal lock guards the cache), writes should stay on the main thread.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <mutex>

class DefaultsBackingStore;

class Defaults {
public:
    // The process-wide store (the file under the user's config folder).
    static Defaults& standard();

    // A store over a given SQLite file (tests, the command-line companion).
    // An empty path keeps everything in memory.
    explicit Defaults(const QString& databasePath);
    ~Defaults();
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    void registerDefaults(const QVariantMap& registration);

    // The value in force: the stored one, else the registered one, else invalid.
    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;   // "" when absent or not text
    qint64 integerForKey(const QString& key) const;   // 0 when absent
    float floatForKey(const QString& key) const;      // 0.0 when absent
    bool boolForKey(const QString& key) const;        // NO when absent
    QByteArray dataForKey(const QString& key) const;  // empty when absent
    QVariantMap dictionaryForKey(const QString& key) const;

    // Writes one value at once (one transaction); an invalid QVariant removes the key.
    void setObject(const QVariant& value, const QString& key);
    void removeObjectForKey(const QString& key);

    // Keys the user stored (not the registered ones), and all keys in force.
    QStringList storedKeys() const;
    QStringList allKeys() const;

    QString databasePath() const;

private:
    mutable std::mutex mutex_;  // guards registered_, cache_ and the backing store
    QVariantMap registered_;
    QVariantMap cache_;
    std::unique_ptr<DefaultsBackingStore> backing_;
    QString path_;
};
