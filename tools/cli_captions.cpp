// zembrix-cli captions PATH [--encoding MENU_POSITION] [--where FOLDER] [--json]
//
// PATH is a movie (its caption files are found as the player finds them) or
// one caption file. Prints the subtitle set's dump, or with --json every entry
// with its fields and its captions in time order: plain text, colour runs,
// italic bounds and ruby marks.
#include "tools/cli_command.h"

#include "platform/defaults.h"
#include "subtitles/caption_encodings.h"
#include "subtitles/caption_formats.h"
#include "subtitles/my_subtitle.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <cstdio>
#include <optional>

namespace {

// What the command line asked for. whereURL stays empty without --where and matters for a movie,
// not for a single caption file.
struct CaptionsOptions {
    QString path;
    int menuPosition = captions::kDefaultEncodingMenuPosition;
    QUrl whereURL;
    bool json = false;
};

// The encoding the player would use: the stored menu position, else the default.
int storedMenuPosition() {
    // A missing or non-numeric setting leaves ok false, and a number outside the menu is refused
    // too; both end in the default position.
    bool ok = false;
    const int stored = Defaults::standard().objectForKey(QStringLiteral("TextEncodingPopUpItem2")).toInt(&ok);
    return ok && stored >= 0 && stored < captions::kEncodingMenuItemCount ? stored
                                                                          : captions::kDefaultEncodingMenuPosition;
}

// Works through its own copy of the arguments from the front, so options and path may come in
// either order. No value means the usage text should be shown: for an unknown option, a second
// path, a missing path or a bad encoding.
std::optional<CaptionsOptions> parseOptions(QStringList args) {
    CaptionsOptions options;
    // Set before the loop so that --encoding overrides the stored choice.
    options.menuPosition = storedMenuPosition();
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--json")) {
            options.json = true;
        } else if (arg == QLatin1String("--encoding") && !args.isEmpty()) {
            bool ok = false;
            options.menuPosition = args.takeFirst().toInt(&ok);
            // Separators take up menu positions but stand for no encoding, so a number inside the
            // range can still be refused.
            if (!ok || options.menuPosition < 0 || options.menuPosition >= captions::kEncodingMenuItemCount ||
                captions::isEncodingMenuSeparator(options.menuPosition))
                return std::nullopt;
        } else if (arg == QLatin1String("--where") && !args.isEmpty()) {
            // A relative folder is resolved against the current directory, as a file URL needs a
            // full path.
            options.whereURL = QUrl::fromLocalFile(QFileInfo(args.takeFirst()).absoluteFilePath());
        } else if (options.path.isEmpty() && !arg.startsWith(QLatin1String("--"))) {
            // An option whose value is missing also gets here, for example a final --encoding; its
            // leading dashes keep it from being taken as the path.
            options.path = arg;
        } else {
            return std::nullopt;
        }
    }
    if (options.path.isEmpty()) return std::nullopt;
    return options;
}

QJsonArray numbers(const std::vector<int>& values) {
    QJsonArray array;
    for (int value : values) array.append(value);
    return array;
}

// Start and length of a colour run count positions in the text field of the same object.
QJsonObject captionJson(const QString& key, const CaptionRecord& record) {
    QJsonArray colours;
    for (const AttributeRun& run : record.foreText.runs()) {
        // Runs without a colour of their own are left out, so gaps between the listed runs are
        // uncoloured text.
        if (!run.attributes.fillColor) continue;
        colours.append(QJsonObject{{QStringLiteral("start"), run.start},
                                   {QStringLiteral("length"), run.length},
                                   {QStringLiteral("rgb"), run.attributes.fillColor->name(QColor::HexRgb)}});
    }
    return {{QStringLiteral("key"), key},
            {QStringLiteral("text"), record.foreText.text()},
            {QStringLiteral("colors"), colours},
            {QStringLiteral("italics"), numbers(record.italicBounds)},
            {QStringLiteral("ruby"), numbers(record.rubyMarks)}};
}

// The set keeps its entries as parallel lists, so the same i picks the parts of one entry; it must
// be below set.count().
QJsonObject entryJson(const MySubtitle& set, int i, const QString& label) {
    const TimeCodeDictionary& dictionary = set.subtitleTCDics().at(i);
    QJsonArray captionList;
    // The dictionary is looked up by key; the order of the output comes from the sorted key list.
    for (const QString& key : set.subtitleSorteds().at(i).keys) captionList.append(captionJson(key, dictionary.value(key)));
    const QString& error = set.subtitleErrors().at(i);
    return {{QStringLiteral("url"), set.subtitleFileURLs().at(i).toString()},
            {QStringLiteral("ftype"), set.subtitleFileTypes().at(i)},
            {QStringLiteral("ptype"), set.subtitlePathTypes().at(i)},
            {QStringLiteral("error"), error},
            {QStringLiteral("order"), set.subtitleOrders().at(i)},
            {QStringLiteral("lang"), set.subtitleLangs().at(i)},
            {QStringLiteral("label"), label},
            {QStringLiteral("delay"), set.subtitleDelays().at(i)},
            {QStringLiteral("tccount"), int(dictionary.size())},
            {QStringLiteral("stcount"), set.subtitleSorteds().at(i).size()},
            {QStringLiteral("captions"), captionList}};
}

QJsonObject setJson(const MySubtitle& set, const CaptionsOptions& options) {
    QJsonArray entries;
    // The labels are made once: making them for every entry would cost the square of the entries.
    const QStringList labels = set.matrixLabels();
    for (int i = 0; i < set.count(); ++i) entries.append(entryJson(set, i, labels.at(i)));
    // Menu positions include separators, so they are converted to an index into the encoding list
    // before the name is looked up.
    const int listIndex = captions::encodingListIndexForMenuPosition(options.menuPosition);
    return {{QStringLiteral("path"), options.path},
            {QStringLiteral("encodingMenuPosition"), options.menuPosition},
            {QStringLiteral("encoding"), QString::fromLatin1(captions::captionEncoding(listIndex).iconvName)},
            {QStringLiteral("bold"), set.boldPF()},
            {QStringLiteral("isDefaultColor"), set.isDefaultColor()},
            {QStringLiteral("entries"), entries}};
}

// Goes by the part after the last dot, not by the content: "film.ko.srt" is judged as "srt".
bool isCaptionFile(const QString& path) { return captions::isCaptionFileType(QFileInfo(path).suffix()); }

// Parses the options, loads the caption files under the player's stored settings, prints the
// result and turns it into an exit code. Wrong usage and a missing file have separate codes, and
// both return before anything is loaded.
int runCaptions(const QStringList& args) {
    const std::optional<CaptionsOptions> options = parseOptions(args);
    if (!options) {
        printError(QStringLiteral("usage: zembrix-cli captions PATH [--encoding MENU_POSITION] [--where FOLDER] [--json]"));
        return kCliUsage;
    }
    const QFileInfo info(options->path);
    if (!info.exists()) {
        printError(QStringLiteral("no such file: %1").arg(options->path));
        return kCliFailure;
    }
    Defaults& defaults = Defaults::standard();
    MySubtitle set;
    // The default colour is in force unless the stored number is exactly 1.
    set.setIsDefaultColor(defaults.integerForKey(QStringLiteral("AnotherDefaultColor")) != 1);
    const QString font = defaults.stringForKey(QStringLiteral("FontName"));
    set.setFNamePF(font);
    // Bold is stored per font name, so the font has to be set first: the lookup uses the name the
    // set now holds. A font without an entry counts as not bold.
    set.setBoldPF(defaults.dictionaryForKey(QStringLiteral("IsFontBold2")).value(set.fnamePF()).toBool());
    const std::vector<int> encodings = captions::openingEncodingsForMenuPosition(options->menuPosition);
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    // A caption file is opened alone, with no search around it; any other path is treated as a
    // movie whose caption files have to be found.
    if (isCaptionFile(options->path)) set.openCandidate({url, QStringLiteral("v")}, encodings);
    else set.openSubtitleFileURL(url, encodings, true, options->whereURL);
    if (options->json) {
        printJsonLine(setJson(set, *options));
    } else {
        std::fprintf(stdout, "%s\n", set.dumpText().toUtf8().constData());
    }
    // Output is printed even when no caption file could be loaded, so scripts should go by the
    // exit code; one loaded file is enough for success.
    return set.successSubtitleFileURLs().isEmpty() ? kCliFailure : kCliSuccess;
}

// Built during static initialisation, before main runs; nothing else in this file refers to it by
// name.
const CliCommandRegistration registration{
    {QStringLiteral("captions"), QStringLiteral("captions PATH [--encoding MENU_POSITION] [--where FOLDER] [--json]"),
     runCaptions}};

}  // namespace
