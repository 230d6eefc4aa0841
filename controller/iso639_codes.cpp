/*
 * Turns a language code found on a sound track into an English name or a three-letter code. Two
 * constant tables hold the data: one row per language, and pairs that map alternative three-letter
 * codes to the ones the rows use. setupISO639Code copies the rows into three parallel QString
 * lists, which the caller keeps and passes back to validStringOfISO639Code for each lookup. A
 * lookup lowers the case, replaces an alternative code, finds the index in one code list and reads
 * the answer at the same index, so the lists must stay equal in length and order.
 */
#include "controller/iso639_codes.h"

#include "platform/exception_log.h"

#include <QStringView>
#include <array>

namespace {

// One row of the language table, held as UTF-16 literals so that the table is built at compile
// time and names such as "Volapük" keep their accents. The array's size comes from
// kISO639LanguageCount in the header: a row added without raising the count does not compile,
// while a count that is too high leaves trailing rows with null pointers.
struct Language {
    // Returned as it stands for mode "human", so an inverted name such as "Greek, Modern" reaches
    // the caller with its comma.
    const char16_t* englishName;
    // The list searched first, and the answer for a mode other than "human". It must be lower
    // case, because a lookup lowers the wanted code and then compares exactly.
    const char16_t* threeLetterCode;
    // Searched only when the three-letter list has no match; also lower case.
    const char16_t* twoLetterCode;
};

// Alphabetical by English name, as ISO 639-1 lists them; the last two rows are
// what the tables answer for "und" and for a dash.
constexpr std::array<Language, kISO639LanguageCount> kLanguages{{
    {u"Abkhazian", u"abk", u"ab"},
    {u"Afar", u"aar", u"aa"},
    {u"Afrikaans", u"afr", u"af"},
    {u"Akan", u"aka", u"ak"},
    {u"Albanian", u"sqi", u"sq"},
    {u"Amharic", u"amh", u"am"},
    {u"Arabic", u"ara", u"ar"},
    {u"Aragonese", u"arg", u"an"},
    {u"Armenian", u"hye", u"hy"},
    {u"Assamese", u"asm", u"as"},
    {u"Avaric", u"ava", u"av"},
    {u"Avestan", u"ave", u"ae"},
    {u"Aymara", u"aym", u"ay"},
    {u"Azerbaijani", u"aze", u"az"},
    {u"Bambara", u"bam", u"bm"},
    {u"Bashkir", u"bak", u"ba"},
    {u"Basque", u"eus", u"eu"},
    {u"Belarusian", u"bel", u"be"},
    {u"Bengali", u"ben", u"bn"},
    {u"Bihari languages", u"bih", u"bh"},
    {u"Bislama", u"bis", u"bi"},
    {u"Bokmål, Norwegian", u"nob", u"nb"},
    {u"Bosnian", u"bos", u"bs"},
    {u"Breton", u"bre", u"br"},
    {u"Bulgarian", u"bul", u"bg"},
    {u"Burmese", u"mya", u"my"},
    {u"Catalan", u"cat", u"ca"},
    {u"Central Khmer", u"khm", u"km"},
    {u"Chamorro", u"cha", u"ch"},
    {u"Chechen", u"che", u"ce"},
    {u"Chichewa", u"nya", u"ny"},
    {u"Chinese", u"zho", u"zh"},
    {u"Church Slavic", u"chu", u"cu"},
    {u"Chuvash", u"chv", u"cv"},
    {u"Cornish", u"cor", u"kw"},
    {u"Corsican", u"cos", u"co"},
    {u"Cree", u"cre", u"cr"},
    {u"Croatian", u"hrv", u"hr"},
    {u"Czech", u"ces", u"cs"},
    {u"Danish", u"dan", u"da"},
    {u"Divehi", u"div", u"dv"},
    {u"Dutch", u"nld", u"nl"},
    {u"Dzongkha", u"dzo", u"dz"},
    {u"English", u"eng", u"en"},
    {u"Esperanto", u"epo", u"eo"},
    {u"Estonian", u"est", u"et"},
    {u"Ewe", u"ewe", u"ee"},
    {u"Faroese", u"fao", u"fo"},
    {u"Fijian", u"fij", u"fj"},
    {u"Finnish", u"fin", u"fi"},
    {u"French", u"fra", u"fr"},
    {u"Fulah", u"ful", u"ff"},
    {u"Gaelic", u"gla", u"gd"},
    {u"Galician", u"glg", u"gl"},
    {u"Ganda", u"lug", u"lg"},
    {u"Georgian", u"kat", u"ka"},
    {u"German", u"deu", u"de"},
    {u"Greek, Modern", u"ell", u"el"},
    {u"Guarani", u"grn", u"gn"},
    {u"Gujarati", u"guj", u"gu"},
    {u"Haitian", u"hat", u"ht"},
    {u"Hausa", u"hau", u"ha"},
    {u"Hebrew", u"heb", u"he"},
    {u"Herero", u"her", u"hz"},
    {u"Hindi", u"hin", u"hi"},
    {u"Hiri Motu", u"hmo", u"ho"},
    {u"Hungarian", u"hun", u"hu"},
    {u"Icelandic", u"isl", u"is"},
    {u"Ido", u"ido", u"io"},
    {u"Igbo", u"ibo", u"ig"},
    {u"Indonesian", u"ind", u"id"},
    {u"Interlingua", u"ina", u"ia"},
    {u"Interlingue", u"ile", u"ie"},
    {u"Inuktitut", u"iku", u"iu"},
    {u"Inupiaq", u"ipk", u"ik"},
    {u"Irish", u"gle", u"ga"},
    {u"Italian", u"ita", u"it"},
    {u"Japanese", u"jpn", u"ja"},
    {u"Javanese", u"jav", u"jv"},
    {u"Kalaallisut", u"kal", u"kl"},
    {u"Kannada", u"kan", u"kn"},
    {u"Kanuri", u"kau", u"kr"},
    {u"Kashmiri", u"kas", u"ks"},
    {u"Kazakh", u"kaz", u"kk"},
    {u"Kikuyu", u"kik", u"ki"},
    {u"Kinyarwanda", u"kin", u"rw"},
    {u"Kirghiz", u"kir", u"ky"},
    {u"Komi", u"kom", u"kv"},
    {u"Kongo", u"kon", u"kg"},
    {u"Korean", u"kor", u"ko"},
    {u"Kuanyama", u"kua", u"kj"},
    {u"Kurdish", u"kur", u"ku"},
    {u"Lao", u"lao", u"lo"},
    {u"Latin", u"lat", u"la"},
    {u"Latvian", u"lav", u"lv"},
    {u"Limburgan", u"lim", u"li"},
    {u"Lingala", u"lin", u"ln"},
    {u"Lithuanian", u"lit", u"lt"},
    {u"Luba-Katanga", u"lub", u"lu"},
    {u"Luxembourgish", u"ltz", u"lb"},
    {u"Macedonian", u"mkd", u"mk"},
    {u"Malagasy", u"mlg", u"mg"},
    {u"Malay", u"msa", u"ms"},
    {u"Malayalam", u"mal", u"ml"},
    {u"Maltese", u"mlt", u"mt"},
    {u"Manx", u"glv", u"gv"},
    {u"Maori", u"mri", u"mi"},
    {u"Marathi", u"mar", u"mr"},
    {u"Marshallese", u"mah", u"mh"},
    {u"Mongolian", u"mon", u"mn"},
    {u"Nauru", u"nau", u"na"},
    {u"Navajo", u"nav", u"nv"},
    {u"Ndebele, North", u"nde", u"nd"},
    {u"Ndebele, South", u"nbl", u"nr"},
    {u"Ndonga", u"ndo", u"ng"},
    {u"Nepali", u"nep", u"ne"},
    {u"Northern Sami", u"sme", u"se"},
    {u"Norwegian", u"nor", u"no"},
    {u"Norwegian Nynorsk", u"nno", u"nn"},
    {u"Occitan", u"oci", u"oc"},
    {u"Ojibwa", u"oji", u"oj"},
    {u"Oriya", u"ori", u"or"},
    {u"Oromo", u"orm", u"om"},
    {u"Ossetian", u"oss", u"os"},
    {u"Pali", u"pli", u"pi"},
    {u"Panjabi", u"pan", u"pa"},
    {u"Persian", u"fas", u"fa"},
    {u"Polish", u"pol", u"pl"},
    {u"Portuguese", u"por", u"pt"},
    {u"Pushto", u"pus", u"ps"},
    {u"Quechua", u"que", u"qu"},
    {u"Romanian", u"ron", u"ro"},
    {u"Romansh", u"roh", u"rm"},
    {u"Rundi", u"run", u"rn"},
    {u"Russian", u"rus", u"ru"},
    {u"Samoan", u"smo", u"sm"},
    {u"Sango", u"sag", u"sg"},
    {u"Sanskrit", u"san", u"sa"},
    {u"Sardinian", u"srd", u"sc"},
    {u"Serbian", u"srp", u"sr"},
    {u"Shona", u"sna", u"sn"},
    {u"Sichuan Yi", u"iii", u"ii"},
    {u"Sindhi", u"snd", u"sd"},
    {u"Sinhala", u"sin", u"si"},
    {u"Slovak", u"slk", u"sk"},
    {u"Slovenian", u"slv", u"sl"},
    {u"Somali", u"som", u"so"},
    {u"Sotho, Southern", u"sot", u"st"},
    {u"Spanish", u"spa", u"es"},
    {u"Sundanese", u"sun", u"su"},
    {u"Swahili", u"swa", u"sw"},
    {u"Swati", u"ssw", u"ss"},
    {u"Swedish", u"swe", u"sv"},
    {u"Tagalog", u"tgl", u"tl"},
    {u"Tahitian", u"tah", u"ty"},
    {u"Tajik", u"tgk", u"tg"},
    {u"Tamil", u"tam", u"ta"},
    {u"Tatar", u"tat", u"tt"},
    {u"Telugu", u"tel", u"te"},
    {u"Thai", u"tha", u"th"},
    {u"Tibetan", u"bod", u"bo"},
    {u"Tigrinya", u"tir", u"ti"},
    {u"Tonga", u"ton", u"to"},
    {u"Tsonga", u"tso", u"ts"},
    {u"Tswana", u"tsn", u"tn"},
    {u"Turkish", u"tur", u"tr"},
    {u"Turkmen", u"tuk", u"tk"},
    {u"Twi", u"twi", u"tw"},
    {u"Uighur", u"uig", u"ug"},
    {u"Ukrainian", u"ukr", u"uk"},
    {u"Urdu", u"urd", u"ur"},
    {u"Uzbek", u"uzb", u"uz"},
    {u"Venda", u"ven", u"ve"},
    {u"Vietnamese", u"vie", u"vi"},
    {u"Volapük", u"vol", u"vo"},
    {u"Walloon", u"wln", u"wa"},
    {u"Welsh", u"cym", u"cy"},
    {u"Western Frisian", u"fry", u"fy"},
    {u"Wolof", u"wol", u"wo"},
    {u"Xhosa", u"xho", u"xh"},
    {u"Yiddish", u"yid", u"yi"},
    {u"Yoruba", u"yor", u"yo"},
    {u"Zhuang", u"zha", u"za"},
    {u"Zulu", u"zul", u"zu"},
    {u"Undetermined", u"und", u"  "},
    {u"-", u"-  ", u"- "},
}};

// Maps an alternative three-letter code to the one used in kLanguages. The right-hand code must
// exist there as a threeLetterCode, otherwise the lookup that follows the replacement finds
// nothing. Two left-hand codes may share a target: "dut" and "nla" both lead to "nld".
struct CodePair {
    const char16_t* bibliographic;
    const char16_t* terminology;
};

// ISO 639-2 gives twenty languages a second, bibliographic code that many
// muxers still write; "nla" and "scr" are older spellings seen in files too.
constexpr std::array<CodePair, 22> kBibliographicCodes{{
    {u"alb", u"sqi"}, {u"arm", u"hye"}, {u"baq", u"eus"}, {u"bur", u"mya"},
    {u"chi", u"zho"}, {u"cze", u"ces"}, {u"dut", u"nld"}, {u"fre", u"fra"},
    {u"geo", u"kat"}, {u"ger", u"deu"}, {u"gre", u"ell"}, {u"ice", u"isl"},
    {u"mac", u"mkd"}, {u"mao", u"mri"}, {u"may", u"msa"}, {u"nla", u"nld"},
    {u"per", u"fas"}, {u"rum", u"ron"}, {u"scr", u"hrv"}, {u"slo", u"slk"},
    {u"tib", u"bod"}, {u"wel", u"cym"},
}};

// Replaces a code listed on the left of kBibliographicCodes by its partner, found by a linear
// search that stops at the first match. The comparison is exact, so the caller lowers the case
// first: "ger" becomes "deu", but "GER" would pass through unchanged.
QString terminologyCode(const QString& code) {
    for (const CodePair& pair : kBibliographicCodes) {
        if (code == QStringView(pair.bibliographic)) return QString::fromUtf16(pair.terminology);
    }
    // Terminology codes, two-letter codes, unknown codes and an empty string come back as they
    // are; whether they name a language is decided by the lookup afterwards.
    return code;
}

}  // namespace

// Builds a fresh set of tables on each call, with one QString per cell, so it is meant to be
// called once and its result kept. Nothing is cached here, and a lookup on default-constructed
// tables finds no language.
ISO639Tables setupISO639Code() {
    ISO639Tables tables;
    tables.codeISO639Eng.reserve(kLanguages.size());
    tables.codeISO639Three.reserve(kLanguages.size());
    tables.codeISO639Two.reserve(kLanguages.size());
    // The three appends belong to the same pass: they give a language the same index in each list,
    // which is what lets a lookup search one list and read from another.
    for (const Language& language : kLanguages) {
        tables.codeISO639Eng.append(QString::fromUtf16(language.englishName));
        tables.codeISO639Three.append(QString::fromUtf16(language.threeLetterCode));
        tables.codeISO639Two.append(QString::fromUtf16(language.twoLetterCode));
    }
    return tables;
}

// Looks the code up by index. For example, "GER" is lowered to "ger", replaced by "deu" and found
// in the three-letter list, so mode "human" gives "German" and another mode gives "deu". "de" has
// no replacement, is missing from the three-letter list, and is found at the same index in the
// two-letter list, with the same answers. "und" counts as found and gives "Undetermined", so a
// caller that wants a real language has to check for that itself.
QString validStringOfISO639Code(const ISO639Tables& tables, const QString& code, const QString& mode) {
    // Declared outside the lambda so that it is still null when the lambda leaves before assigning
    // it.
    QString result;
    guardBody(QStringLiteral("validStringOfISO639Code:..."), [&] {
        const QString wanted = terminologyCode(code.toLower());
        qsizetype index = tables.codeISO639Three.indexOf(wanted);
        // The entries of one list have three characters and those of the other two, so a code can
        // match in only one of them and the order of the searches does not change the answer.
        if (index < 0) index = tables.codeISO639Two.indexOf(wanted);
        // Leaves only the lambda; the function then returns the null string. An empty code ends
        // here too, since no entry is empty.
        if (index < 0) return;
        // The mode is compared exactly, so "Human" would give the three-letter code.
        result = mode == u"human" ? tables.codeISO639Eng.at(index) : tables.codeISO639Three.at(index);
    });
    return result;
}
