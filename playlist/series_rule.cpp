/*
 * Compares two file names after blanking what tends to differ between episodes. isSeries reduces
 * both names first, accepts them when one is a prefix of the other, and otherwise falls back to
 * comparing their first words.
 */
#include "playlist/series_rule.h"

#include "playlist/media_extensions.h"

#include <QStringList>

QString removeAllNumbers(const QString& name) {
    static const QString blanked = QStringLiteral("0123456789_-.");
    QString result = name;
    for (QChar& c : result)
        if (blanked.contains(c)) c = u' ';
    const qsizetype open = result.indexOf(u'[');
    if (open >= 0) {
        const qsizetype close = result.indexOf(u']', open);
        // An opening bracket with no closing one after it stays in the name.
        if (close >= 0) result.remove(open, close - open + 1);
    }
    return result;
}

static qsizetype caseInsensitiveCommonPrefixLength(const QString& a, const QString& b) {
    const qsizetype limit = std::min(a.size(), b.size());
    qsizetype length = 0;
    while (length < limit && a.at(length).toCaseFolded() == b.at(length).toCaseFolded()) ++length;
    return length;
}

bool isSeries(const QUrl& a, const QUrl& b) {
    const QString reducedA = removeAllNumbers(baseNameWithoutExtension(a.path()));
    const QString reducedB = removeAllNumbers(baseNameWithoutExtension(b.path()));
    const qsizetype common = caseInsensitiveCommonPrefixLength(reducedA, reducedB);
    // "Show 01" reduces to "Show" and three blanks, which also begins the reduced "Show 02
    // Finale", so the two match.
    if (common == reducedA.size() || common == reducedB.size()) return true;
    const QStringList wordsA = reducedA.split(u' ');
    const QStringList wordsB = reducedB.split(u' ');
    if (wordsA.isEmpty() || wordsB.isEmpty()) return false;
    // "Show 01 Pilot" and "Show 02 Finale" part after the blanks, yet share the first word "Show".
    return wordsA.first() == wordsB.first();
}
