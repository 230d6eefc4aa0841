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

QString localized(const QString& key) {
    Q_INIT_RESOURCE(strings);
    static const QHash<QString, QString> table = loadTable(QStringLiteral("en"));
    return table.value(key);
}
