// Language names for the codes that containers put on sound tracks. Files tag
// their tracks with ISO 639 codes in every form found in the wild: the
// three-letter terminology code ("deu"), the older bibliographic one ("ger")
// or the two-letter code ("de"); the inspector shows the English name.
// Main thread only (built at start-up, read while the inspector is filled).
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>

// 184 languages of ISO 639-1, then "Undetermined" and the dash entry.
inline constexpr std::size_t kISO639LanguageCount = 186;

// Three parallel lists, one language per index.
struct ISO639Tables {
    QStringList codeISO639Eng;    // English name
    QStringList codeISO639Three;  // ISO 639-2/T three-letter code
    QStringList codeISO639Two;    // ISO 639-1 two-letter code
};

ISO639Tables setupISO639Code();

// The language of code (any case; bibliographic codes accepted): its English
// name when mode is "human", otherwise its three-letter code. A null QString
// when the code is in none of the tables.
QString validStringOfISO639Code(const ISO639Tables& tables, const QString& code, const QString& mode);
