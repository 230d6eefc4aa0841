// Reading a caption file in the given encodings, telling its format by
// content (whatever the extension says) and appending the parsed entries.
#include "subtitles/my_subtitle.h"

#include "platform/exception_log.h"
#include "subtitles/caption_formats.h"
#include "subtitles/text_decoding.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// A caption file is a few hundred kilobytes; anything beyond this is no caption
// file and is refused before it can exhaust memory.
constexpr qint64 kMaxCaptionFileBytes = 64 * 1024 * 1024;

// The status starts as unreadable, so a path that never reaches a complete read reports failure by
// itself.
struct FileBytes {
    enum class Status { Read, PermissionDenied, Unreadable } status = Status::Unreadable;
    QByteArray bytes;
};

// The size is taken once from the open file. If the file shrinks meanwhile, the read ends short
// and is not reported as Read; bytes added later are not picked up. An empty file counts as read,
// with no bytes.
FileBytes readWholeFile(const QString& path) {
    const QByteArray local = QFile::encodeName(path);
    // Non-blocking: a named pipe under a caption's name would otherwise hold
    // the open until some writer appears; fstat below refuses it at once.
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // errno is looked at right after the failed open, before another call can change it.
        const bool refused = errno == EACCES || errno == EPERM;
        return {refused ? FileBytes::Status::PermissionDenied : FileBytes::Status::Unreadable, {}};
    }
    FileBytes result;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxCaptionFileBytes) {
        result.bytes.resize(qsizetype(info.st_size));
        qsizetype done = 0;
        // One read may return fewer bytes than asked for, so the loop continues from the count so
        // far. An interrupted read is repeated; end of file or another error stops it.
        while (done < result.bytes.size()) {
            const ssize_t got = ::read(fd, result.bytes.data() + done, std::size_t(result.bytes.size() - done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += got;
        }
        if (done == result.bytes.size()) result.status = FileBytes::Status::Read;
        else if (errno == EACCES || errno == EPERM) result.status = FileBytes::Status::PermissionDenied;
    }
    ::close(fd);
    return result;
}

}  // namespace

// A failed file still becomes an entry, with an empty dictionary, so the list can show it along
// with its reason.
void MySubtitle::appendFailed(const SubtitleCandidate& candidate, const QString& ext, const QString& error) {
    SubtitleEntry entry;
    entry.fileURL = candidate.url;
    entry.fileType = ext;
    entry.pathType = candidate.ptype;
    entry.error = error;
    entry.lang = QStringLiteral("x");
    entries_.append(std::move(entry));
}

// The first format that recognises the text settles the matter: if its parser then gives nothing,
// the file is marked as no caption file and later formats are not tried. Their order in the table
// therefore counts. A successful parse adds one entry per language, all sharing the URL and path
// type.
void MySubtitle::appendParsed(const SubtitleCandidate& candidate, const QString& ext, const QString& text) {
    auto appendLoaded = [&](const QString& type, const QString& lang, TimeCodeDictionary dictionary) {
        SubtitleEntry entry;
        entry.fileURL = candidate.url;
        entry.fileType = type;
        entry.pathType = candidate.ptype;
        entry.lang = lang;
        // The keys must be sorted before the next line moves the dictionary away.
        entry.sorted = SortedKeys::of(dictionary);
        entry.tcDic = std::move(dictionary);
        entries_.append(std::move(entry));
    };
    for (const captions::CaptionFormatRow& format : captions::captionFormats()) {
        if (!format.recognises(text)) continue;
        std::optional<captions::ParsedCaptionEntries> parsed = format.parse(text, style());
        if (!parsed) return appendFailed(candidate, ext, kErrorNotCaptions);
        for (auto& [lang, dictionary] : *parsed) appendLoaded(format.type, lang, std::move(dictionary));
        return;
    }
    appendFailed(candidate, ext, kErrorNotCaptions);
}

// Runs through reading, decoding and parsing; the first step that fails appends one failed entry
// with its own error mark and ends the work on this file.
void MySubtitle::openCandidate(const SubtitleCandidate& candidate, const std::vector<int>& encodings) {
    const QString path = candidate.url.toLocalFile();
    const QString ext = QFileInfo(path).suffix().toLower();
    std::optional<captions::DecodedCaptionText> decoded;
    {
        // The bytes go before parsing, so a large file never holds them beside its records.
        const FileBytes file = readWholeFile(path);
        if (file.status == FileBytes::Status::PermissionDenied) return appendFailed(candidate, ext, kErrorPermission);
        if (file.status == FileBytes::Status::Unreadable) return appendFailed(candidate, ext, kErrorUnreadable);
        // Checked after the read, so a missing permission is reported as such even when there are
        // no encodings to try.
        if (encodings.empty()) return appendFailed(candidate, ext, kErrorUnreadable);
        decoded = captions::decodeCaptionText(file.bytes, encodings);
    }
    if (!decoded) return appendFailed(candidate, ext, kErrorUndecodable);
    appendParsed(candidate, ext, decoded->text);
}

// Candidates are collected type by type and opened in that order, which fixes the entry indexes
// and so which entry selectDefault meets first. One type can bring two files, the plain name and
// the one with the asterisk.
void MySubtitle::openSubtitleFileURL(const QUrl& movieURL, const std::vector<int>& encodings, bool bdmv,
                                     const QUrl& whereURL) {
    guardBody(QStringLiteral("o...s...f...u...e...b...w"), [&] {
        QList<SubtitleCandidate> candidates;
        for (const QString& type : captions::captionFileTypes())
            candidates += realSubtitleURL(movieURL, type, bdmv, whereURL);
        for (const SubtitleCandidate& candidate : std::as_const(candidates)) openCandidate(candidate, encodings);
    });
}
