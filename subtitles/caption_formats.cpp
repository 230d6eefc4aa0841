#include "subtitles/caption_formats.h"

#include "subtitles/sami_parser.h"
#include "subtitles/subrip_parser.h"
#include "subtitles/text_scan.h"

namespace captions {

namespace {

using namespace Qt::Literals::StringLiterals;

bool isSami(const QString& text) {
    for (QLatin1StringView fragment : {"<sync"_L1, "start"_L1, "="_L1, "<p"_L1, "class"_L1, ">"_L1})
        if (!containsFolded(text, fragment)) return false;
    return true;
}

// A SubRip file is one with a time line; a "." before the milliseconds is as
// good as a ",".
bool isSubRip(const QString& text) { return containsTimeLine(text); }

// A SAMI file without a readable class makes no entry, and is no failure.
std::optional<ParsedCaptionEntries> parseSami(const QString& text, const CaptionStyle& style) {
    SamiClasses classes = parsingSmiFileToLocalTimeContent(text, style);
    ParsedCaptionEntries entries;
    entries.reserve(std::size_t(classes.size()));
    for (auto it = classes.begin(); it != classes.end(); ++it) entries.emplace_back(it.key(), std::move(it.value()));
    return entries;
}

// Without one complete time line the file holds no caption at all.
std::optional<ParsedCaptionEntries> parseSubRip(const QString& text, const CaptionStyle& style) {
    std::optional<SubRipContent> content = parsingSrtFileToTimeContent(text, style);
    if (!content) return std::nullopt;
    ParsedCaptionEntries entries;
    entries.emplace_back(content->lastcuenumber, std::move(content->topdic));
    return entries;
}

}  // namespace

std::span<const CaptionFormatRow> captionFormats() {
    static const CaptionFormatRow rows[] = {
        {CaptionFormat::Sami, QStringLiteral("smi"), &isSami, &parseSami},
        {CaptionFormat::SubRip, QStringLiteral("srt"), &isSubRip, &parseSubRip},
    };
    return rows;
}

const QStringList& captionFileTypes() {
    static const QStringList types = [] {
        QStringList all;
        for (const CaptionFormatRow& row : captionFormats()) all.append(row.type);
        return all;
    }();
    return types;
}

bool isCaptionFileType(const QString& extension) { return captionFileTypes().contains(extension.toLower()); }

}  // namespace captions
