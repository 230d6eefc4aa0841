#include "subtitles/sami_parser.h"

#include "subtitles/markup_styling.h"
#include "subtitles/text_scan.h"

#include <QDebug>
#include <optional>

namespace captions {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr QLatin1StringView kSync = "<sync"_L1;
constexpr QLatin1StringView kStart = "start"_L1;
constexpr QLatin1StringView kParagraph = "<p"_L1;
constexpr QLatin1StringView kClass = "class"_L1;
constexpr QLatin1StringView kEquals = "="_L1;
constexpr QLatin1StringView kClose = ">"_L1;

// Contents up to this long (blank syncs, "&nbsp;" with its line end) are
// styled once per file and their records shared.
constexpr qsizetype kSharedContentLength = 16;
// Distinct short contents remembered; past this many they are styled anew.
constexpr qsizetype kMaxSharedRecords = 256;

// Time key and quoted class name: double quotes removed, white space and line
// ends trimmed; the key is not read as a number here.
QString cleanedValue(QStringView raw) {
    QString value = raw.toString();
    value.remove(QLatin1Char('"'));
    return value.trimmed();
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

// A sync tag: where its time value begins and where its ">" stands.
struct SyncTag {
    qsizetype valueStart = -1;
    qsizetype end = -1;
};

// A paragraph tag in a sync's content: where it begins and ends, and the class
// it names (empty when it names none).
struct ParagraphTag {
    qsizetype start = -1;
    qsizetype end = -1;
    QString className;
};

// The value of the class attribute inside one paragraph tag: a quoted value
// runs to its closing quote; a bare one ends at a blank, a quote or the tag's end.
QString classOfTag(QStringView tag) {
    const qsizetype classAt = findFolded(tag, kClass);
    if (classAt < 0) return {};
    qsizetype at = classAt + kClass.size();
    while (at < tag.size() && isBlank(tag[at])) ++at;
    if (at >= tag.size() || tag[at] != u'=') return {};
    ++at;
    while (at < tag.size() && isBlank(tag[at])) ++at;
    if (at < tag.size() && (tag[at] == u'"' || tag[at] == u'\'')) {
        const qsizetype close = tag.indexOf(tag[at], at + 1);
        const qsizetype end = close < 0 ? tag.size() : close;
        return cleanedValue(tag.mid(at + 1, end - at - 1)).toUpper();
    }
    qsizetype end = at;
    while (end < tag.size() && !isBlank(tag[end]) && tag[end] != u'"' && tag[end] != u'\'' && tag[end] != u'>') ++end;
    return tag.mid(at, end - at).toString().toUpper();
}

class SamiScanner {
public:
    SamiScanner(const QString& text, const CaptionStyle& style, TextWidthMeasure measure)
        : text_(text), finder_(text), style_(style), measure_(measure) {}

    SamiClasses run();

private:
    qsizetype find(QLatin1StringView needle, qsizetype from) { return finder_.find(needle, from); }
    std::optional<ParagraphTag> paragraphIn(qsizetype from, qsizetype to) const;
    QString classFor(const QString& named);
    const QString& firstClassOfFile();
    bool storeSync(const QString& key, qsizetype from, qsizetype to);
    void storeShared(const QString& key, QStringView content);
    CaptionRecord recordOf(const QString& content);
    void store(const QString& className, const QString& key, const QString& content);
    void finish();

    const QString& text_;
    ForwardFinder finder_;
    const CaptionStyle& style_;
    TextWidthMeasure measure_;
    SamiClasses classes_;
    bool warnedClasses_ = false;
    std::optional<QString> firstClass_;  // the class of the file's first named paragraph, once looked up
    QHash<QString, CaptionRecord> shortRecords_;
};

// The first paragraph tag ("<p" then a blank or ">") in [from, to), or nothing;
// a tag without its ">" is no tag.
std::optional<ParagraphTag> SamiScanner::paragraphIn(qsizetype from, qsizetype to) const {
    const QStringView region = QStringView(text_).left(to);
    for (qsizetype at = findFolded(region, kParagraph, from); at >= 0; at = findFolded(region, kParagraph, at + 1)) {
        const qsizetype next = at + kParagraph.size();
        if (next < region.size() && !isBlank(region[next]) && region[next] != u'>') continue;
        const qsizetype end = region.indexOf(QLatin1Char('>'), next);
        if (end < 0) return std::nullopt;
        return ParagraphTag{at, end, classOfTag(region.mid(at, end + 1 - at))};
    }
    return std::nullopt;
}

// The class a named paragraph goes to: "kr cc" joins an existing "KRCC".
QString SamiScanner::classFor(const QString& named) {
    QString blankFree = named;
    blankFree.remove(QLatin1Char(' '));
    if (classes_.contains(blankFree)) return blankFree;
    if (classes_.contains(named)) return named;
    if (classes_.size() >= kMaxSamiClasses) {
        if (!warnedClasses_)
            qWarning().noquote() << "SAMI captions: only the first" << kMaxSamiClasses << "language classes are kept";
        warnedClasses_ = true;
        return {};
    }
    classes_[named];
    return named;
}

const QString& SamiScanner::firstClassOfFile() {
    if (firstClass_) return *firstClass_;
    firstClass_.emplace();
    for (std::optional<ParagraphTag> paragraph = paragraphIn(0, text_.size()); paragraph;
         paragraph = paragraphIn(paragraph->end + 1, text_.size())) {
        if (paragraph->className.isEmpty()) continue;
        *firstClass_ = paragraph->className;
        break;
    }
    return *firstClass_;
}

// Half the syncs of a file end a caption with the same few characters
// ("&nbsp;"); their record is made once.
CaptionRecord SamiScanner::recordOf(const QString& content) {
    if (content.size() > kSharedContentLength) return processingContentTag(content, CaptionFormat::Sami, style_, measure_);
    const auto found = shortRecords_.constFind(content);
    if (found != shortRecords_.cend()) return found.value();
    CaptionRecord record = processingContentTag(content, CaptionFormat::Sami, style_, measure_);
    if (shortRecords_.size() < kMaxSharedRecords) shortRecords_.insert(content, record);
    return record;
}

void SamiScanner::store(const QString& className, const QString& key, const QString& content) {
    classes_[className].emplace(key, recordOf(content));
}

// Content that no paragraph assigns: every class has it.
void SamiScanner::storeShared(const QString& key, QStringView content) {
    if (classes_.isEmpty()) {
        if (firstClassOfFile().isEmpty()) return;
        classes_[firstClassOfFile()];
    }
    const CaptionRecord record = recordOf(content.toString());
    for (TimeCodeDictionary& dictionary : classes_) dictionary.insert(key, record);
}

// One sync's content [from, to): each paragraph to its class, up to the next
// paragraph; two paragraphs of one class are two lines. Text before the first
// paragraph is skipped. Returns false when the file names no class at all.
bool SamiScanner::storeSync(const QString& key, qsizetype from, qsizetype to) {
    std::optional<ParagraphTag> paragraph = paragraphIn(from, to);
    if (!paragraph) {
        if (classes_.isEmpty() && firstClassOfFile().isEmpty()) return false;
        storeShared(key, QStringView(text_).mid(from, to - from));
        return true;
    }
    QMap<QString, QString> contents;
    while (paragraph) {
        const std::optional<ParagraphTag> next = paragraphIn(paragraph->end + 1, to);
        const qsizetype contentEnd = next ? next->start : to;
        const QString className = paragraph->className.isEmpty() ? QString() : classFor(paragraph->className);
        const QStringView content = QStringView(text_).mid(paragraph->end + 1, contentEnd - paragraph->end - 1);
        if (paragraph->className.isEmpty()) {
            storeShared(key, content);
        } else if (!className.isEmpty()) {
            QString& joined = contents[className];
            joined += (joined.isEmpty() ? QString() : u"<br>"_s) + content.toString();
        }
        paragraph = next;
    }
    for (auto it = contents.cbegin(); it != contents.cend(); ++it) store(it.key(), key, it.value());
    return true;
}

void SamiScanner::finish() {
    const QString blankKey = blankCaptionKey();
    // Written as a non-breaking space, the one blank survives the line trimming.
    const CaptionRecord blank = processingContentTag(u"&nbsp;"_s, CaptionFormat::Sami, style_, measure_);
    for (TimeCodeDictionary& dictionary : classes_) {
        if (!dictionary.contains(blankKey)) dictionary.insert(blankKey, blank);
    }
}

SamiClasses SamiScanner::run() {
    const qsizetype firstSync = find(kSync, 0);
    if (firstSync < 0) return {};
    const qsizetype start = find(kStart, firstSync + kSync.size());
    if (start < 0) return {};
    const qsizetype equals = find(kEquals, start + kStart.size());
    if (equals < 0) return {};
    const qsizetype end = find(kClose, equals + 1);
    if (end < 0) return {};
    SyncTag sync{equals + 1, end};
    for (qsizetype syncs = 1;; ++syncs) {
        if (syncs > kMaxSamiSyncs) {
            qWarning().noquote() << "SAMI captions: only the first" << kMaxSamiSyncs << "syncs are kept";
            break;
        }
        const QString key = cleanedValue(QStringView(text_).mid(sync.valueStart, sync.end - sync.valueStart));
        const qsizetype contentStart = sync.end + 1;
        const qsizetype nextSync = find(kSync, contentStart);
        if (nextSync < 0) {
            const qsizetype bodyEnd = find("</body>"_L1, contentStart);
            storeSync(key, contentStart, bodyEnd >= 0 ? bodyEnd : text_.size());
            break;
        }
        const qsizetype nextStart = find(kStart, nextSync + kSync.size());
        if (nextStart < 0) break;
        const qsizetype nextEquals = find(kEquals, nextStart + kStart.size());
        if (nextEquals < 0) break;
        if (!storeSync(key, contentStart, nextSync)) break;
        const qsizetype nextEnd = find(kClose, nextEquals + 1);
        if (nextEnd < 0) break;
        sync = {nextEquals + 1, nextEnd};
    }
    finish();
    return classes_;
}

}  // namespace

SamiClasses parsingSmiFileToLocalTimeContent(const QString& text, const CaptionStyle& style,
                                             TextWidthMeasure measure) {
    return SamiScanner(text, style, measure).run();
}

}  // namespace captions
