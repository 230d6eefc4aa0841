#include "subtitles/sami_parser.h"

#include "subtitles/markup_styling.h"
#include "subtitles/text_scan.h"

namespace captions {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr QLatin1StringView kSync = "<sync"_L1;
constexpr QLatin1StringView kStart = "start"_L1;
constexpr QLatin1StringView kParagraph = "<p"_L1;
constexpr QLatin1StringView kClass = "class"_L1;
constexpr QLatin1StringView kEquals = "="_L1;
constexpr QLatin1StringView kClose = ">"_L1;

// Time key and class name: double quotes removed, white space and line ends
// trimmed; the key is not read as a number here.
QString cleanedValue(QStringView raw) {
    QString value = raw.toString();
    value.remove(QLatin1Char('"'));
    return value.trimmed();
}

// A sync tag: where its time value begins and where its ">" stands.
struct SyncTag {
    qsizetype valueStart = -1;
    qsizetype end = -1;
};

// A paragraph tag: its "=" after "class" and its ">".
struct ParagraphTag {
    qsizetype equals = -1;
    qsizetype end = -1;
    bool found() const { return end >= 0; }
};

class SamiScanner {
public:
    SamiScanner(const QString& text, const CaptionStyle& style, TextWidthMeasure measure)
        : text_(text), finder_(text), style_(style), measure_(measure) {}

    SamiClasses run();

private:
    qsizetype find(QLatin1StringView needle, qsizetype from) { return finder_.find(needle, from); }
    ParagraphTag paragraphFrom(qsizetype from);
    QString className(const ParagraphTag& paragraph) const {
        return cleanedValue(QStringView(text_).mid(paragraph.equals + 1, paragraph.end - paragraph.equals - 1)).toUpper();
    }
    qsizetype enterParagraph(const SyncTag& sync, const ParagraphTag& paragraph);
    void useOwnClass(const ParagraphTag& paragraph);
    void useInheritedClass(const ParagraphTag& paragraph);
    void store(const QString& key, qsizetype from, qsizetype to);
    void finish();

    const QString& text_;
    ForwardFinder finder_;
    const CaptionStyle& style_;
    TextWidthMeasure measure_;
    SamiClasses classes_;
    QString currentClass_;
};

ParagraphTag SamiScanner::paragraphFrom(qsizetype from) {
    const qsizetype paragraph = find(kParagraph, from);
    if (paragraph < 0) return {};
    const qsizetype classAt = find(kClass, paragraph + 2);
    if (classAt < 0) return {};
    const qsizetype equals = find(kEquals, classAt + 5);
    if (equals < 0) return {};
    const qsizetype end = find(kClose, equals + 1);
    if (end < 0) return {};
    return {equals, end};
}

void SamiScanner::useOwnClass(const ParagraphTag& paragraph) {
    QString name = className(paragraph);
    QString blankFree = name;
    blankFree.remove(QLatin1Char(' '));
    if (classes_.contains(blankFree)) name = blankFree;
    currentClass_ = name;
    classes_[name];  // a new class starts with an empty dictionary
}

void SamiScanner::useInheritedClass(const ParagraphTag& paragraph) {
    if (!classes_.isEmpty()) {
        currentClass_ = classes_.lastKey();
        return;
    }
    const ParagraphTag first = paragraphFrom(0);
    currentClass_ = className(first.found() ? first : paragraph);
    classes_[currentClass_];
}

// Whose paragraph is this: the sync's own unless another "<sync" lies wholly
// between the sync's ">" and the paragraph's "=". Returns where the content begins.
qsizetype SamiScanner::enterParagraph(const SyncTag& sync, const ParagraphTag& paragraph) {
    const qsizetype laterSync = find(kSync, sync.end);
    const bool owned = laterSync < 0 || laterSync + kSync.size() > paragraph.equals + 1;
    if (owned) {
        useOwnClass(paragraph);
        return paragraph.end + 1;
    }
    useInheritedClass(paragraph);
    return sync.end + 1;
}

void SamiScanner::store(const QString& key, qsizetype from, qsizetype to) {
    classes_[currentClass_].insert(key, processingContentTag(text_.mid(from, to - from), CaptionFormat::Sami,
                                                             style_, measure_));
}

void SamiScanner::finish() {
    const QString blankKey = blankCaptionKey();
    for (TimeCodeDictionary& dictionary : classes_) {
        if (!dictionary.contains(blankKey))
            dictionary.insert(blankKey, processingContentTag(u" "_s, CaptionFormat::Sami, style_, measure_));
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
    for (;;) {
        const QString key = cleanedValue(QStringView(text_).mid(sync.valueStart, sync.end - sync.valueStart));
        const ParagraphTag paragraph = paragraphFrom(sync.end + 1);
        if (!paragraph.found()) break;
        const qsizetype contentStart = enterParagraph(sync, paragraph);
        const qsizetype nextSync = find(kSync, contentStart);
        if (nextSync < 0) {
            const qsizetype bodyEnd = find("</body>"_L1, contentStart);
            store(key, contentStart, bodyEnd >= 0 ? bodyEnd : text_.size());
            break;
        }
        const qsizetype nextStart = find(kStart, nextSync + kSync.size());
        if (nextStart < 0) break;
        const qsizetype nextEquals = find(kEquals, nextStart + kStart.size());
        if (nextEquals < 0) break;
        store(key, contentStart, nextSync);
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
