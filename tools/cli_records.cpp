// zembrix-cli records: what the player remembers — the recent opening request,
// the stored playlists and every file's position and choices — as one JSON
// object. URLs show as their paths and bookmarks as their length in bytes; a
// record that is missing or does not decode shows as null.
#include "tools/cli_command.h"
#include "tools/cli_store_status.h"
#include "tools/cli_store_status.h"

#include "platform/defaults.h"
#include "playlist/playback_records.h"
#include "playlist/record_keys.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace {

QJsonValue jsonFromRecordValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QUrl: return value.toUrl().isLocalFile() ? value.toUrl().toLocalFile() : value.toUrl().toString();
    case QMetaType::QByteArray: return static_cast<qint64>(value.toByteArray().size());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant& element : value.toList()) array.append(jsonFromRecordValue(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) object.insert(it.key(), jsonFromRecordValue(it.value()));
        return object;
    }
    default: return QJsonValue::fromVariant(value);
    }
}

QJsonValue jsonFromRecord(const std::optional<QVariantMap>& record) {
    return record ? jsonFromRecordValue(*record) : QJsonValue(QJsonValue::Null);
}

int runRecords(const QStringList& args) {
    if (!args.isEmpty()) {
        printError(QStringLiteral("usage: zembrix-cli records"));
        return kCliUsage;
    }
    Defaults& store = Defaults::standard();
    const PlaybackRecords records(store);
    QJsonObject object;
    object.insert(record_keys::recentIsFolder, records.getSavedRecentIsFolder());
    object.insert(record_keys::recentFdFlsData, jsonFromRecord(records.recentFdFlsDic()));
    object.insert(record_keys::totalFdFlsData, jsonFromRecord(records.totalFdFlsDic()));
    printJsonLine(object);
    return exitStatusForStore(store);
}

const CliCommandRegistration registration({QStringLiteral("records"), QStringLiteral("records"), runRecords});

}  // namespace
