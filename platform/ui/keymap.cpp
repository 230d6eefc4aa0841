/*
 * Turns keymap text into shortcuts in two phases. Each line is first parsed and checked against
 * the table and the lines before it, without changing any action; apply then sets the collected
 * bindings and takes claimed keys from the commands the text did not bind. Both hashes map to line
 * numbers counted from 1, so a look-up that yields 0 means "not bound yet".
 */
#include "platform/ui/keymap.h"

#include "platform/defaults.h"
#include "platform/ui/command_table.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeySequence>
#include <optional>

namespace {

// A keymap is a few hundred lines at most; a bigger file is something else.
constexpr qint64 kMaximumKeymapBytes = 64 * 1024;

const QString kNoKey = QStringLiteral("none");

// The portable text is the key of keyLines_, so "ctrl+q" and "Ctrl+Q" count as the same key in any
// locale.
QString keyText(const QKeySequence& key) { return key.toString(QKeySequence::PortableText); }

bool isReadable(const QKeySequence& key) {
    if (key.isEmpty()) return false;
    // One unknown chord spoils a whole sequence of several chords.
    for (int chord = 0; chord < key.count(); ++chord)
        if (key[chord].key() == Qt::Key_unknown) return false;
    return true;
}

struct Binding {
    int line = 0;
    QString command;
    QList<QKeySequence> keys;
};

class KeymapReader {
public:
    explicit KeymapReader(CommandTable& table) : table_(table) {}

    void read(int line, const QString& text) {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) return;
        // The first equals sign splits the line, so "Ctrl+=" can still stand on the right as a
        // key.
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        if (equals < 0) return skip(line, QStringLiteral("\"%1\" is not \"command = keys\"").arg(trimmed));
        Binding binding{line, trimmed.left(equals).trimmed(), {}};
        // Asked with contains because action would report an unknown name as a programming error,
        // and a typing mistake in the user's keymap is not one.
        if (!table_.contains(binding.command))
            return skip(line, QStringLiteral("there is no command \"%1\"").arg(binding.command));
        if (const int earlier = commandLines_.value(binding.command))
            return skip(line, QStringLiteral("\"%1\" was bound on line %2 already").arg(binding.command).arg(earlier));
        const QString keys = trimmed.mid(equals + 1).trimmed();
        // With "none" the key list stays empty but the binding is still recorded, so apply clears
        // the command's shortcuts.
        if (keys.compare(kNoKey, Qt::CaseInsensitive) != 0) {
            std::optional<QList<QKeySequence>> parsed = parseKeys(line, keys);
            if (!parsed) return;
            binding.keys = std::move(*parsed);
        }
        // Reached only by a line accepted as a whole: a skipped line claims neither its command
        // nor its keys, and a later line may still bind them.
        commandLines_.insert(binding.command, line);
        for (const QKeySequence& key : binding.keys) keyLines_.insert(keyText(key), line);
        bindings_.append(std::move(binding));
    }

    // The keymap's keys first, then what the commands it left alone give up.
    QStringList apply() {
        for (const Binding& binding : std::as_const(bindings_)) table_.setShortcuts(binding.command, binding.keys);
        // Bound commands are left out because their new keys are in keyLines_ too and would be
        // taken away again.
        for (const QString& command : table_.names())
            if (!commandLines_.contains(command)) giveUpClaimedKeys(command);
        return log_;
    }

private:
    std::optional<QList<QKeySequence>> parseKeys(int line, const QString& text) {
        QList<QKeySequence> keys;
        // A trailing semicolon leaves an empty part, which is not readable, so "Q;" skips the
        // whole line.
        for (const QString& part : text.split(QLatin1Char(';'))) {
            const QKeySequence key = QKeySequence::fromString(part.trimmed(), QKeySequence::PortableText);
            if (!isReadable(key)) {
                skip(line, QStringLiteral("\"%1\" is not a key sequence").arg(part.trimmed()));
                return std::nullopt;
            }
            const int earlier = keys.contains(key) ? line : keyLines_.value(keyText(key));
            if (earlier) {
                skip(line, QStringLiteral("%1 was bound on line %2 already").arg(keyText(key)).arg(earlier));
                return std::nullopt;
            }
            keys.append(key);
        }
        return keys;
    }

    void giveUpClaimedKeys(const QString& command) {
        QAction* action = table_.action(command);
        QList<QKeySequence> kept;
        for (const QKeySequence& key : action->shortcuts()) {
            if (const int line = keyLines_.value(keyText(key)))
                log_.append(QStringLiteral("keymap line %1: %2 is no longer a key of %3").arg(line).arg(keyText(key), command));
            else
                kept.append(key);
        }
        if (kept.size() != action->shortcuts().size()) table_.setShortcuts(command, kept);
    }

    void skip(int line, const QString& why) {
        log_.append(QStringLiteral("keymap line %1: %2; the line is skipped").arg(line).arg(why));
    }

    CommandTable& table_;
    QList<Binding> bindings_;
    QHash<QString, int> commandLines_;  // command → the line that bound it
    QHash<QString, int> keyLines_;      // key → the line that bound it
    QStringList log_;
};

}  // namespace

QStringList applyKeymap(CommandTable& table, const QString& text) {
    KeymapReader reader(table);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) reader.read(index + 1, lines.at(index));
    return reader.apply();
}

QString standardKeymapPath() {
    return QFileInfo(Defaults::standardDatabasePath()).absolutePath() + QStringLiteral("/keymap");
}

void applyKeymapFile(CommandTable& table, const QString& path) {
    QFile file(path);
    if (!file.exists()) return;
    if (file.size() > kMaximumKeymapBytes) {
        qWarning("%s is larger than %lld bytes and is not read", qPrintable(path), kMaximumKeymapBytes);
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("%s cannot be read: %s", qPrintable(path), qPrintable(file.errorString()));
        return;
    }
    // The bound holds even if the file has grown since its size was checked.
    const QByteArray bytes = file.read(kMaximumKeymapBytes);
    for (const QString& line : applyKeymap(table, QString::fromUtf8(bytes)))
        qWarning("%s: %s", qPrintable(path), qPrintable(line));
}
