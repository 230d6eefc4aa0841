// The English table answers every key the program looks up, with exactly the
// placeholders its callers fill, and is well formed as the loader reads it.
#include "platform/localized.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The keys of expected_keys.txt with the number of values formatted into each.
QMap<QString, int> expectedKeys() {
    QMap<QString, int> keys;
    QFile file(QDir(qEnvironmentVariable("ZEMBRIX_SOURCE_DIR")).filePath("tests/resources/expected_keys.txt"));
    if (!file.open(QIODevice::ReadOnly)) return keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList fields = line.split(u'\t');
        keys.insert(fields.value(0), fields.value(1, QStringLiteral("-1")).toInt());
    }
    return keys;
}

// The table as it is compiled into the program.
QStringList tableLines() {
    localized(QStringLiteral("LOCAL"));  // registers the resource
    QFile file(QStringLiteral(":/strings/en.tsv"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

QStringList tableKeys() {
    QStringList keys;
    for (const QString& line : tableLines()) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        keys.append(line.section(u'\t', 0, 0));
    }
    return keys;
}

// Which placeholder numbers occur, and how often; a % not followed by a digit
// counts under 0 because QString::arg would leave it or misread it.
QMap<int, int> placeholderUses(const QString& text) {
    QMap<int, int> uses;
    static const QRegularExpression percent(QStringLiteral("%(\\d*)"));
    for (auto it = percent.globalMatch(text); it.hasNext();) {
        const QString digits = it.next().captured(1);
        uses[digits.isEmpty() ? 0 : digits.toInt()] += 1;
    }
    return uses;
}

TEST(StringTable, ExpectedKeyListIsReadable) {
    const QMap<QString, int> keys = expectedKeys();
    ASSERT_GT(keys.size(), 50);
    for (auto it = keys.begin(); it != keys.end(); ++it) EXPECT_GE(it.value(), 0) << it.key().toStdString();
}

TEST(StringTable, EveryExpectedKeyHasText) {
    const QMap<QString, int> keys = expectedKeys();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        EXPECT_FALSE(localized(it.key()).trimmed().isEmpty()) << "no text for " << it.key().toStdString();
    }
}

TEST(StringTable, PlaceholdersMatchTheValuesCallersPass) {
    const QMap<QString, int> keys = expectedKeys();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        QMap<int, int> wanted;
        for (int n = 1; n <= it.value(); ++n) wanted[n] = 1;
        EXPECT_EQ(placeholderUses(localized(it.key())), wanted)
            << it.key().toStdString() << " should hold %1.." << it.value() << " once each: "
            << localized(it.key()).toStdString();
    }
}

TEST(StringTable, EveryTableKeyIsOneTheProgramUses) {
    const QMap<QString, int> keys = expectedKeys();
    for (const QString& key : tableKeys()) {
        EXPECT_TRUE(keys.contains(key)) << key.toStdString()
                                        << " is in en.tsv but not in tests/resources/expected_keys.txt";
    }
}

TEST(StringTable, LinesAreWellFormedAndKeysUnique) {
    static const QRegularExpression entry(QStringLiteral("^[A-Z][A-Z0-9_]*\\t[^\\t]*$"));
    QSet<QString> seen;
    for (const QString& line : tableLines()) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        EXPECT_TRUE(entry.match(line).hasMatch()) << "malformed line: " << line.toStdString();
        EXPECT_FALSE(line.endsWith(u' ') || line.endsWith(u'\r')) << "trailing blank: " << line.toStdString();
        const QString key = line.section(u'\t', 0, 0);
        EXPECT_FALSE(seen.contains(key)) << "duplicate key " << key.toStdString();
        seen.insert(key);
    }
    EXPECT_FALSE(seen.isEmpty());
}

TEST(StringTable, LoaderKeepsLeadingBlanksAndLineBreaks) {
    EXPECT_EQ(localized(QStringLiteral("LOCAL")), QStringLiteral("en"));
    // Replaces " channels" in FFmpeg's names, so the blank must survive loading.
    EXPECT_EQ(localized(QStringLiteral("REDUCHANNELS")), QStringLiteral(" ch"));
    // Appended to another text, it starts on a paragraph of its own.
    EXPECT_TRUE(localized(QStringLiteral("NOTMOVEDSDBOXCONTNB")).startsWith(QStringLiteral("\n\n")));
    EXPECT_FALSE(localized(QStringLiteral("MOVETOTRASHCONTN")).contains(QStringLiteral("\\n")));
}

}  // namespace
