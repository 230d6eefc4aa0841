// Human-readable labels of an entry: the file kind, the language name and the
// warning of a failed file.
#include "subtitles/my_subtitle.h"

#include "platform/localized.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct Language {
    std::string_view code;
    std::string_view name;
};

// Language codes as SAMI class names carry them ("KRCC" -> "KR" -> "KO"), with
// the names the caption list shows.
constexpr std::array<Language, 137> kLanguages{{
    {"AB", "Abkhazian"}, {"AA", "Afar"}, {"AF", "Afrikaans"}, {"SQ", "Albanian"}, {"AM", "Amharic"},
    {"AR", "Arabic"}, {"HY", "Armenian"}, {"AS", "Assamese"}, {"AY", "Aymara"}, {"AZ", "Azerbaijani"},
    {"BA", "Bashkir"}, {"EU", "Basque"}, {"BN", "Bengali"}, {"DZ", "Bhutani"}, {"BH", "Bihari"},
    {"BI", "Bislama"}, {"BR", "Breton"}, {"BG", "Bulgarian"}, {"MY", "Burmese"}, {"BE", "Byelorussian"},
    {"KM", "Cambodian"}, {"CA", "Catalan"}, {"ZH", "Chinese"}, {"CO", "Corsican"}, {"HR", "Croatian"},
    {"CS", "Czech"}, {"DA", "Danish"}, {"NL", "Dutch"}, {"EN", "English"}, {"EO", "Esperanto"},
    {"ET", "Estonian"}, {"FO", "Faeroese"}, {"FJ", "Fiji"}, {"FI", "Finnish"}, {"FR", "French"},
    {"FY", "Frisian"}, {"GD", "Gaelic"}, {"GL", "Galician"}, {"KA", "Georgian"}, {"DE", "German"},
    {"EL", "Greek"}, {"KL", "Greenlandic"}, {"GN", "Guarani"}, {"GU", "Gujarati"}, {"HA", "Hausa"},
    {"IW", "Hebrew"}, {"HI", "Hindi"}, {"HU", "Hungarian"}, {"IS", "Icelandic"}, {"IN", "Indonesian"},
    {"IA", "Interlingua"}, {"IE", "Interlingue"}, {"IK", "Inupiak"}, {"GA", "Irish"}, {"IT", "Italian"},
    {"JA", "Japanese"}, {"JW", "Javanese"}, {"KN", "Kannada"}, {"KS", "Kashmiri"}, {"KK", "Kazakh"},
    {"RW", "Kinyarwanda"}, {"KY", "Kirghiz"}, {"RN", "Kirundi"}, {"KO", "Korean"}, {"KU", "Kurdish"},
    {"LO", "Laothian"}, {"LA", "Latin"}, {"LV", "Latvian"}, {"LN", "Lingala"}, {"LT", "Lithuanian"},
    {"MK", "Macedonian"}, {"MG", "Malagasy"}, {"MS", "Malay"}, {"ML", "Malayalam"}, {"MT", "Maltese"},
    {"MI", "Maori"}, {"MR", "Marathi"}, {"MO", "Moldavian"}, {"MN", "Mongolian"}, {"NA", "Nauru"},
    {"NE", "Nepali"}, {"NO", "Norwegian"}, {"OC", "Occitan"}, {"OR", "Oriya"}, {"OM", "Oromo"},
    {"PS", "Pashto"}, {"FA", "Persian"}, {"PL", "Polish"}, {"PT", "Portuguese"}, {"PA", "Punjabi"},
    {"QU", "Quechua"}, {"RM", "Rhaeto-Romance"}, {"RO", "Romanian"}, {"RU", "Russian"}, {"SM", "Samoan"},
    {"SG", "Sangro"}, {"SA", "Sanskrit"}, {"SR", "Serbian"}, {"SH", "Serbo-Croatian"}, {"ST", "Sesotho"},
    {"TN", "Setswana"}, {"SN", "Shona"}, {"SD", "Sindhi"}, {"SI", "Singhalese"}, {"SS", "Siswati"},
    {"SK", "Slovak"}, {"SL", "Slovenian"}, {"SO", "Somali"}, {"ES", "Spanish"}, {"SU", "Sudanese"},
    {"SW", "Swahili"}, {"SV", "Swedish"}, {"TL", "Tagalog"}, {"TG", "Tajik"}, {"TA", "Tamil"},
    {"TT", "Tatar"}, {"TE", "Tegulu"}, {"TH", "Thai"}, {"BO", "Tibetan"}, {"TI", "Tigrinya"},
    {"TO", "Tonga"}, {"TS", "Tsonga"}, {"TR", "Turkish"}, {"TK", "Turkmen"}, {"TW", "Twi"},
    {"UK", "Ukrainian"}, {"UR", "Urdu"}, {"UZ", "Uzbek"}, {"VI", "Vietnamese"}, {"VO", "Volapuk"},
    {"CY", "Welsh"}, {"WO", "Wolof"}, {"XH", "Xhosa"}, {"JI", "Yiddish"}, {"YO", "Yoruba"},
    {"ZU", "Zulu"}, {"UNKNOWN", "Unknown"},
}};

// A std::array with fewer initialisers than its size compiles and fills the rest with empty views.
// Checking each pair at compile time therefore catches an entry removed without lowering the 137;
// one entry too many is already a compile error.
constexpr bool everyPairFilled() {
    for (const Language& language : kLanguages)
        if (language.code.empty() || language.name.empty()) return false;
    return true;
}
static_assert(everyPairFilled(), "the table lists exactly its 137 pairs");

// Looks the code up by a linear, case-sensitive search, so "KO" gives "Korean" while "ko" finds
// nothing. A null QString means that the table has no such code.
QString languageName(const QString& code) {
    // The bytes stay in a local because key only views them; a temporary would leave key dangling.
    const QByteArray latin = code.toLatin1();
    const std::string_view key(latin.constData(), std::size_t(latin.size()));
    const auto found = std::find_if(kLanguages.begin(), kLanguages.end(),
                                    [&](const Language& language) { return language.code == key; });
    // Characters outside Latin-1 do not survive toLatin1. Converting back and comparing rejects
    // such a code, so a substituted character can never count as a match.
    if (found == kLanguages.end() || QString::fromLatin1(latin) != code) return QString();
    // The length is passed along because a string_view does not promise a terminating zero.
    return QString::fromLatin1(found->name.data(), qsizetype(found->name.size()));
}

}  // namespace

// The first character of pType chooses the prefix and its last one the star, independently of each
// other: type "smi" with pType "k*" gives "@SMI*", and with "b" it gives "#SMI". An empty pType
// leaves just the upper-case type.
QString MySubtitle::humanReadableFType(const QString& type, const QString& pType) {
    QString label = type.toUpper();
    if (pType.startsWith(QLatin1Char('k'))) label = QLatin1Char('@') + label;
    else if (pType.startsWith(QLatin1Char('b'))) label = QLatin1Char('#') + label;
    if (pType.endsWith(QLatin1Char('*'))) label += QLatin1Char('*');
    return label;
}

// Reduces a class name to a table code in steps: "EGCC" loses its ending, "EG" is mapped to "EN",
// and the table gives "English". A name that leads to no table entry comes back unchanged.
QString MySubtitle::humanReadableLang(const QString& lang) {
    // Too short to hold a two-letter code; an empty name is returned empty.
    if (lang.size() < 2) return lang;
    // Only the first two letters survive in front of "CC", so "ENUSCC" becomes "EN". Without that
    // ending the whole name is looked up, and "ENUS" finds nothing.
    QString code = lang.endsWith(QLatin1String("CC")) ? lang.left(2) : lang;
    // Neither "KR" nor "EG" is a code in the table, so without this mapping both would stay
    // unnamed.
    if (code == QLatin1String("KR")) code = QStringLiteral("KO");
    else if (code == QLatin1String("EG")) code = QStringLiteral("EN");
    const QString name = languageName(code);
    // The fall-back is the full input and not the shortened code: "XXCC" is shown as "XXCC", not
    // as "XX".
    return name.isEmpty() ? lang : name;
}

// Translates one of four error constants into its localized warning. An error equal to none of
// them gives a null QString, so a new constant needs its own line here before it shows a warning.
QString MySubtitle::humanReadableError(const QString& error) {
    if (error == kErrorPermission) return localized(QStringLiteral("WARNINGMTXACC"));
    if (error == kErrorNotCaptions) return localized(QStringLiteral("WARNINGMTXFMT"));
    if (error == kErrorUndecodable) return localized(QStringLiteral("WARNINGMTXTXE"));
    if (error == kErrorUnreadable) return localized(QStringLiteral("WARNINGMTXCTS"));
    return QString();
}
