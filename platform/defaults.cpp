/*
 * Answers keys from the stored values, then from the registered ones, keeping a decoded copy of
 * the file in memory. Lookups take mutex_ and call refreshLocked, which merges the file's rows
 * when they changed elsewhere. Writes go to the file first, then to raw_, cache_ and undecodable_,
 * which must change together. Problems are noted under the lock, but the reporter is called after
 * its release.
 */
#include "platform/defaults.h"

#include "platform/defaults_cbor.h"
#include "platform/defaults_sqlite.h"
#include "platform/defaults_values.h"
#include "platform/exception_log.h"

#include <QDir>
#include <QMetaType>
#include <algorithm>

Defaults& Defaults::standard() {
    static Defaults store(standardDatabasePath());
    return store;
}

QString Defaults::standardDatabasePath() {
    // XDG base directory rules: a relative value is to be ignored.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/zembrix/settings.sqlite3");
}

// An empty path and an unusable file both leave backing_ null; only the second records a problem,
// and path_ tells them apart later.
Defaults::Defaults(const QString& databasePath, StoreAccess access) : path_(databasePath) {
    if (path_.isEmpty()) return;
    backing_ = DefaultsBackingStore::open(path_, access);
    if (!backing_) {
        problems_.append(StoreProblem::Unusable);
        return;
    }
    if (backing_->isReadOnly()) problems_.append(StoreProblem::ReadOnly);
    if (auto rows = backing_->readAll()) mergeRowsLocked(*rows);
}

Defaults::~Defaults() = default;

void Defaults::registerDefaults(const QVariantMap& registration) {
    std::lock_guard lock(mutex_);
    registered_.insert(registration);
}

// Needs mutex_ held. If the rows cannot be read, the values already in memory stay.
void Defaults::refreshLocked() const {
    if (!backing_ || !backing_->changedElsewhere()) return;
    if (auto rows = backing_->readAll()) mergeRowsLocked(*rows);
}

// The first pass forgets keys whose rows are gone; the second decodes only rows whose bytes differ
// from raw_.
void Defaults::mergeRowsLocked(const QHash<QString, QByteArray>& rows) const {
    for (auto it = raw_.begin(); it != raw_.end();) {
        if (rows.contains(it.key())) {
            ++it;
            continue;
        }
        cache_.remove(it.key());
        undecodable_.remove(it.key());
        it = raw_.erase(it);
    }
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        const auto known = raw_.constFind(row.key());
        if (known != raw_.cend() && *known == row.value()) continue;
        // The bytes are remembered even when they do not decode, so an unchanged bad value is not
        // decoded again at the next refresh.
        raw_.insert(row.key(), row.value());
        const std::optional<QVariant> value = decodeCborValue(row.value());
        if (value && value->isValid() && !holdsNonFiniteNumber(*value)) {
            cache_.insert(row.key(), *value);
            undecodable_.remove(row.key());
            continue;
        }
        cache_.remove(row.key());
        // Different bad bytes under the same key are not logged again; a good value or a removal
        // clears the mark.
        if (!undecodable_.contains(row.key())) {
            undecodable_.insert(row.key());
            logException(QStringLiteral("Defaults"), QStringLiteral("the stored value of \"%1\" in %2 does not decode "
                                                                    "or holds a number that is not finite; it is ignored").arg(row.key(), path_));
        }
    }
}

QVariant Defaults::objectForKey(const QString& key) const {
    std::lock_guard lock(mutex_);
    refreshLocked();
    const auto stored = cache_.constFind(key);
    return stored != cache_.cend() ? *stored : registered_.value(key);
}

QString Defaults::stringForKey(const QString& key) const { return stringFromValue(objectForKey(key)); }
qint64 Defaults::integerForKey(const QString& key) const { return integerFromValue(objectForKey(key)); }
float Defaults::floatForKey(const QString& key) const { return floatFromValue(objectForKey(key)); }
bool Defaults::boolForKey(const QString& key) const { return boolFromValue(objectForKey(key)); }
QByteArray Defaults::dataForKey(const QString& key) const { return dataFromValue(objectForKey(key)); }
QVariantMap Defaults::dictionaryForKey(const QString& key) const { return dictionaryFromValue(objectForKey(key)); }

bool Defaults::setObject(const QVariant& value, const QString& key) {
    if (!value.isValid()) return removeObjectForKey(key);
    if (holdsNonFiniteNumber(value)) {
        logException(QStringLiteral("setObject"), QStringLiteral("\"%1\" is not stored: it holds a number that is not finite").arg(key));
        return false;
    }
    const std::optional<QByteArray> encoded = encodeCborValue(value);
    if (!encoded) {
        logException(QStringLiteral("setObject"),
                     QStringLiteral("a value of type %1 for \"%2\" cannot be stored").arg(value.metaType().name(), key));
        return false;
    }
    // What this run reads must be what the next run reads, so keep the decoded form.
    const QVariant normalized = decodeCborValue(*encoded).value_or(value);
    std::unique_lock lock(mutex_);
    // Without a backing store the write counts as done only for an empty path. After an unusable
    // file it returns false, though the value is still kept in memory below.
    const bool written = backing_ ? backing_->write(key, *encoded) : path_.isEmpty();
    raw_.insert(key, *encoded);
    cache_.insert(key, normalized);
    undecodable_.remove(key);
    const std::function<void()> tell = newWriteProblemLocked(written);
    // The reporter may read this store, which would lock the non-recursive mutex_ a second time if
    // it were still held.
    lock.unlock();
    if (tell) tell();
    return written;
}

bool Defaults::removeObjectForKey(const QString& key) {
    std::unique_lock lock(mutex_);
    const bool written = backing_ ? backing_->remove(key) : path_.isEmpty();
    raw_.remove(key);
    cache_.remove(key);
    undecodable_.remove(key);
    const std::function<void()> tell = newWriteProblemLocked(written);
    lock.unlock();
    if (tell) tell();
    return written;
}

// Needs mutex_ held. On a full disk the first failed write records Full and returns a call to
// make; the second finds Full in problems_ and returns nothing.
std::function<void()> Defaults::newWriteProblemLocked(bool written) {
    if (written || !backing_) return {};
    StoreProblem problem = StoreProblem::WriteFailed;
    if (backing_->lastWriteFailure() == StoreWriteFailure::Full) problem = StoreProblem::Full;
    if (backing_->lastWriteFailure() == StoreWriteFailure::ReadOnly) problem = StoreProblem::ReadOnly;
    if (problems_.contains(problem)) return {};
    // Recorded even without a reporter, so that setProblemReporter can pass it on later.
    problems_.append(problem);
    if (!reporter_) return {};
    // Captures a copy, because reporter_ may be replaced once the lock is released.
    return [reporter = reporter_, problem] { reporter(problem); };
}

QList<StoreProblem> Defaults::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

void Defaults::setProblemReporter(std::function<void(StoreProblem)> reporter) {
    QList<StoreProblem> met;
    {
        // Swapping the reporter and copying the list under one lock means the new reporter gets a
        // problem either from met or from a later write, not twice and not never.
        std::lock_guard lock(mutex_);
        reporter_ = reporter;
        met = problems_;
    }
    if (reporter)
        for (StoreProblem problem : met) reporter(problem);
}

QStringList Defaults::storedKeys() const {
    std::lock_guard lock(mutex_);
    refreshLocked();
    return cache_.keys();
}

QStringList Defaults::allKeys() const {
    std::lock_guard lock(mutex_);
    refreshLocked();
    QStringList keys = registered_.keys() + cache_.keys();
    // unique drops only adjacent repeats, so sorting comes first: registered a, c and stored b, c
    // sort to a, b, c, c and end as a, b, c.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

QString Defaults::databasePath() const { return path_; }
