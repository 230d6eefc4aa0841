/*
 * Turns a colour value written in caption markup into a QColor. computeColor drives the work: it
 * drops the quotes, tries a "#" value, a colour name and bare hexadecimal in that order, and gives
 * defaultColor when none applies. A name is looked up in a table that yields a "#RRGGBB" string,
 * so names and written hexadecimal end in the same digit reader. The table is constant and no
 * function keeps state between calls, so they may be called in any order.
 */
#include "subtitles/caption_colors.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace captions {

namespace {

// Both views point at string literals, which live as long as the program, so a view of an entry
// can be handed out. Each value has to be "#" and six digits, because computeColor reads it from
// offset 1 without checking its length.
struct NamedColor {
    std::string_view name;
    std::string_view value;
};

// The X11 colour names of the web, as caption authors write them: spelt with
// "gray" except "lightgrey", and with the two values older players used for
// mediumpurple and palevioletred. Sorted by name for binary search.
constexpr std::array<NamedColor, 140> kNamedColors{{
    {"aliceblue", "#F0F8FF"}, {"antiquewhite", "#FAEBD7"}, {"aqua", "#00FFFF"},
    {"aquamarine", "#7FFFD4"}, {"azure", "#F0FFFF"}, {"beige", "#F5F5DC"},
    {"bisque", "#FFE4C4"}, {"black", "#000000"}, {"blanchedalmond", "#FFEBCD"},
    {"blue", "#0000FF"}, {"blueviolet", "#8A2BE2"}, {"brown", "#A52A2A"},
    {"burlywood", "#DEB887"}, {"cadetblue", "#5F9EA0"}, {"chartreuse", "#7FFF00"},
    {"chocolate", "#D2691E"}, {"coral", "#FF7F50"}, {"cornflowerblue", "#6495ED"},
    {"cornsilk", "#FFF8DC"}, {"crimson", "#DC143C"}, {"cyan", "#00FFFF"},
    {"darkblue", "#00008B"}, {"darkcyan", "#008B8B"}, {"darkgoldenrod", "#B8860B"},
    {"darkgray", "#A9A9A9"}, {"darkgreen", "#006400"}, {"darkkhaki", "#BDB76B"},
    {"darkmagenta", "#8B008B"}, {"darkolivegreen", "#556B2F"}, {"darkorange", "#FF8C00"},
    {"darkorchid", "#9932CC"}, {"darkred", "#8B0000"}, {"darksalmon", "#E9967A"},
    {"darkseagreen", "#8FBC8F"}, {"darkslateblue", "#483D8B"}, {"darkslategray", "#2F4F4F"},
    {"darkturquoise", "#00CED1"}, {"darkviolet", "#9400D3"}, {"deeppink", "#FF1493"},
    {"deepskyblue", "#00BFFF"}, {"dimgray", "#696969"}, {"dodgerblue", "#1E90FF"},
    {"firebrick", "#B22222"}, {"floralwhite", "#FFFAF0"}, {"forestgreen", "#228B22"},
    {"fuchsia", "#FF00FF"}, {"gainsboro", "#DCDCDC"}, {"ghostwhite", "#F8F8FF"},
    {"gold", "#FFD700"}, {"goldenrod", "#DAA520"}, {"gray", "#808080"},
    {"green", "#008000"}, {"greenyellow", "#ADFF2F"}, {"honeydew", "#F0FFF0"},
    {"hotpink", "#FF69B4"}, {"indianred", "#CD5C5C"}, {"indigo", "#4B0082"},
    {"ivory", "#FFFFF0"}, {"khaki", "#F0E68C"}, {"lavender", "#E6E6FA"},
    {"lavenderblush", "#FFF0F5"}, {"lawngreen", "#7CFC00"}, {"lemonchiffon", "#FFFACD"},
    {"lightblue", "#ADD8E6"}, {"lightcoral", "#F08080"}, {"lightcyan", "#E0FFFF"},
    {"lightgoldenrodyellow", "#FAFAD2"}, {"lightgreen", "#90EE90"}, {"lightgrey", "#D3D3D3"},
    {"lightpink", "#FFB6C1"}, {"lightsalmon", "#FFA07A"}, {"lightseagreen", "#20B2AA"},
    {"lightskyblue", "#87CEFA"}, {"lightslategray", "#778899"}, {"lightsteelblue", "#B0C4DE"},
    {"lightyellow", "#FFFFE0"}, {"lime", "#00FF00"}, {"limegreen", "#32CD32"},
    {"linen", "#FAF0E6"}, {"magenta", "#FF00FF"}, {"maroon", "#800000"},
    {"mediumaquamarine", "#66CDAA"}, {"mediumblue", "#0000CD"}, {"mediumorchid", "#BA55D3"},
    {"mediumpurple", "#9370D8"}, {"mediumseagreen", "#3CB371"}, {"mediumslateblue", "#7B68EE"},
    {"mediumspringgreen", "#00FA9A"}, {"mediumturquoise", "#48D1CC"}, {"mediumvioletred", "#C71585"},
    {"midnightblue", "#191970"}, {"mintcream", "#F5FFFA"}, {"mistyrose", "#FFE4E1"},
    {"moccasin", "#FFE4B5"}, {"navajowhite", "#FFDEAD"}, {"navy", "#000080"},
    {"oldlace", "#FDF5E6"}, {"olive", "#808000"}, {"olivedrab", "#6B8E23"},
    {"orange", "#FFA500"}, {"orangered", "#FF4500"}, {"orchid", "#DA70D6"},
    {"palegoldenrod", "#EEE8AA"}, {"palegreen", "#98FB98"}, {"paleturquoise", "#AFEEEE"},
    {"palevioletred", "#D87093"}, {"papayawhip", "#FFEFD5"}, {"peachpuff", "#FFDAB9"},
    {"peru", "#CD853F"}, {"pink", "#FFC0CB"}, {"plum", "#DDA0DD"},
    {"powderblue", "#B0E0E6"}, {"purple", "#800080"}, {"red", "#FF0000"},
    {"rosybrown", "#BC8F8F"}, {"royalblue", "#4169E1"}, {"saddlebrown", "#8B4513"},
    {"salmon", "#FA8072"}, {"sandybrown", "#F4A460"}, {"seagreen", "#2E8B57"},
    {"seashell", "#FFF5EE"}, {"sienna", "#A0522D"}, {"silver", "#C0C0C0"},
    {"skyblue", "#87CEEB"}, {"slateblue", "#6A5ACD"}, {"slategray", "#708090"},
    {"snow", "#FFFAFA"}, {"springgreen", "#00FF7F"}, {"steelblue", "#4682B4"},
    {"tan", "#D2B48C"}, {"teal", "#008080"}, {"thistle", "#D8BFD8"},
    {"tomato", "#FF6347"}, {"turquoise", "#40E0D0"}, {"violet", "#EE82EE"},
    {"wheat", "#F5DEB3"}, {"white", "#FFFFFF"}, {"whitesmoke", "#F5F5F5"},
    {"yellow", "#FFFF00"}, {"yellowgreen", "#9ACD32"},
}};

// The comparison is strict, so two equal names fail as well as two out of order. Dropping a row
// without lowering the array's size fails too: the last entry would then have an empty name, which
// sorts before the one in front of it.
constexpr bool isSortedByName() {
    for (std::size_t i = 1; i < kNamedColors.size(); ++i)
        if (!(kNamedColors[i - 1].name < kNamedColors[i].name)) return false;
    return true;
}
// Stops the build when a name is put in the wrong place; otherwise the binary search could miss
// names that are in the table.
static_assert(isSortedByName(), "the colour table is searched by halving");

// The alternative default caption colour, a pale yellow: (241, 229, 129) / 255.
constexpr double kAlternativeRed = 0.9450980392156862;
constexpr double kAlternativeGreen = 0.8980392156862745;
constexpr double kAlternativeBlue = 0.5058823529411764;

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    // Any other character counts as the highest digit, so reading a digit never fails: "1G" gives
    // 1 * 16 + 15 = 31.
    return 15;
}

// Three components from six hexadecimal characters starting at offset.
QColor colorFromHex(QStringView text, qsizetype offset) {
    // With offset 1, "#F0F8FF" gives 240, 248 and 255. computeColor sees to it that six characters
    // follow the offset; whatever comes after those six is ignored.
    const float red = computeHexa(text.mid(offset, 2));
    const float green = computeHexa(text.mid(offset + 2, 2));
    const float blue = computeHexa(text.mid(offset + 4, 2));
    // fromRgbF takes components from 0 to 1, hence the division. Alpha is fixed at 1, so the
    // markup cannot make text transparent.
    return QColor::fromRgbF(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f);
}

// "#" and six digits: a "#RRGGBB" value needs at least seven characters.
constexpr qsizetype kHashValueLength = 7;
// Bare hexadecimal needs six characters.
constexpr qsizetype kBareHexLength = 6;

}  // namespace

// True selects white, false the pale yellow. computeColor passes its own flag straight on, so the
// flag matters only where the markup gives no usable colour.
QColor defaultColor(bool isDefaultColor) {
    if (isDefaultColor) return QColor::fromRgbF(1.0f, 1.0f, 1.0f, 1.0f);
    return QColor::fromRgbF(float(kAlternativeRed), float(kAlternativeGreen), float(kAlternativeBlue), 1.0f);
}

// Reads just the first two characters, high digit first: "7F" is 7 * 16 + 15 = 127. The size check
// has to come before the indexing.
float computeHexa(QStringView text) {
    if (text.size() < 2) return 0.0f;
    return float(hexDigit(text[0]) * 16 + hexDigit(text[1]));
}

// The comparison is exact, so the caller must lower the case first: "Red" is not found. An empty
// name lands on the first entry, differs from it and gives nothing.
std::optional<QLatin1StringView> namedColorValue(QStringView lowerCaseName) {
    // Only ASCII text can be a colour name.
    if (!std::all_of(lowerCaseName.begin(), lowerCaseName.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return std::nullopt;
    // Has to stay a named variable, since the view below looks into its bytes until the search is
    // over.
    const QByteArray latin = lowerCaseName.toLatin1();
    const std::string_view name(latin.constData(), std::size_t(latin.size()));
    const auto found = std::lower_bound(kNamedColors.begin(), kNamedColors.end(), name,
                                        [](const NamedColor& entry, std::string_view key) { return entry.name < key; });
    // The search gives the first entry not below the name, which need not be equal to it: "grey"
    // lands on "honeydew". The end check comes first because a name sorting after "yellowgreen"
    // leaves no entry to look at.
    if (found == kNamedColors.end() || found->name != name) return std::nullopt;
    // Points into the constant table, not into the local bytes, so the result outlives this call.
    return QLatin1StringView(found->value.data(), qsizetype(found->value.size()));
}

QColor computeColor(const std::optional<QString>& value, bool isDefaultColor) {
    if (!value) return defaultColor(isDefaultColor);
    QString v = *value;
    // Quotes go wherever they stand, not only at the ends. The caller's string is untouched, as v
    // is a copy.
    v.remove(QLatin1Char('"'));
    if (v.isEmpty()) return defaultColor(isDefaultColor);
    if (v.startsWith(QLatin1Char('#')) && v.size() >= kHashValueLength) return colorFromHex(v, 1);
    // Names are tried before bare hexadecimal because many have six letters or more: "orange" read
    // as digits would give 255, 175, 254 instead of #FFA500.
    if (const auto named = namedColorValue(v.toLower())) return colorFromHex(QString(*named), 1);
    if (v.size() >= kBareHexLength) return colorFromHex(v, 0);
    // Reached by text under six characters that is not a name, such as "#FFF".
    return defaultColor(isDefaultColor);
}

}  // namespace captions
