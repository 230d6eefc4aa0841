#include "platform/localized.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace {

QHash<QString, QString> loadTable(const QString& language) {
    QHash<QString, QString> table;
    QFile file(QStringLiteral(":/strings/%1.tsv").arg(language));
    if (!file.open(QIODevice::ReadOnly)) return table;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0) continue;
        QString text = line.mid(tab + 1);
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        table.insert(line.left(tab), text);
    }
    return table;
}

}  // namespace

// The table sits in a static library, so its resource is registered by hand;
// once, since registering scans every resource under a global lock.
static QHash<QString, QString> loadEnglishTable() {
    Q_INIT_RESOURCE(strings);
    return loadTable(QStringLiteral("en"));
}

QString localized(const QString& key) {
    static const QHash<QString, QString> table = loadEnglishTable();
    return table.value(key);
}
