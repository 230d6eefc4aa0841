/*
 * Checks how caption files are found for a movie and turned into entries. The tests write files
 * beside the movie or into the separate caption folder, open the movie and read the set's lists,
 * in which the same index describes the same entry. A SAMI file gives one entry per class, and a
 * file that cannot be used still gives one, marked with an error letter. Files must be written
 * before the set is opened; the permission test does its opening in a child process.
 */
#include "subtitles/caption_encodings.h"
#include "subtitles/my_subtitle.h"

#include "caption_test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using caption_test::writeFile;

namespace {

// KRCC comes before ENCC in the head as well as in the body, so entries that list English first
// cannot owe that order to the file.
const QByteArray kTwoClassSami =
    "<SAMI><HEAD><STYLE><!-- .KRCC {Name:Korean; lang:ko-KR;} .ENCC {Name:English;} --></STYLE></HEAD><BODY>\n"
    "<SYNC Start=1000><P Class=KRCC>\xEC\x95\x88\xEB\x85\x95\n"
    "<SYNC Start=1000><P Class=ENCC>Hello\n"
    "<SYNC Start=3000><P Class=KRCC>&nbsp;\n"
    "<SYNC Start=3000><P Class=ENCC>&nbsp;\n"
    "</BODY></SAMI>\n";

const QByteArray kSubRip = "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n412\n00:00:03,000 --> 00:00:04,000\nTwo\n";

// UTF-8, code page 949, UTF-16: what the default menu position gives.
const std::vector<int> kDefaultEncodings = captions::openingEncodingsForMenuPosition(3);

class OpeningTest : public ::testing::Test {
protected:
    QString movieFolder() const { return dir_.path() + QStringLiteral("/movies"); }
    QString whereFolder() const { return dir_.path() + QStringLiteral("/where"); }
    QUrl whereURL() const { return QUrl::fromLocalFile(whereFolder()); }
    QString beside(const QString& name, const QByteArray& bytes) { return writeFile(movieFolder(), name, bytes); }
    QString inCaptionFolder(const QString& name, const QByteArray& bytes) {
        // The URL handed over for opening is the parent folder, so the search itself has to step
        // down into this subfolder.
        return writeFile(whereFolder() + QStringLiteral("/Zembrix"), name, bytes);
    }
    QUrl movie(const QString& name) {
        // The content is plain text, and captions are found all the same: for the search it is the
        // movie's path that counts.
        return QUrl::fromLocalFile(writeFile(movieFolder(), name, QByteArray("not really a movie")));
    }
    MySubtitle open(const QUrl& movieURL, bool bdmv = true, std::vector<int> encodings = kDefaultEncodings) {
        MySubtitle set;
        set.openSubtitleFileURL(movieURL, encodings, bdmv, whereURL());
        // Run for each set opened through this helper, this guards the rule that the lists have
        // one element per entry. EXPECT is needed here because ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_EQ(set.subtitleFileTypes().size(), set.count());
        EXPECT_EQ(set.subtitleDelays().size(), set.count());
        return set;
    }
    // A file with two classes is listed twice, since names are collected per entry and not per
    // file.
    static QStringList fileNames(const MySubtitle& set) {
        QStringList names;
        for (const QUrl& url : set.subtitleFileURLs()) names.append(url.fileName());
        return names;
    }

    QTemporaryDir dir_;
};

TEST_F(OpeningTest, PlainNameBeforeAsteriskNameAndTheCaptionFolderNotLookedAt) {
    beside(QStringLiteral("Film.srt"), kSubRip);
    beside(QStringLiteral("Film*.srt"), kSubRip);
    beside(QStringLiteral("Film-other.srt"), kSubRip);  // no wildcard: not a candidate
    inCaptionFolder(QStringLiteral("Film.srt"), kSubRip);
    const MySubtitle set = open(movie(QStringLiteral("Film.mkv")));
    // The plain name comes first and the asterisk name second. The copy in the caption folder adds
    // no third entry, because the search for srt was already satisfied beside the movie.
    EXPECT_EQ(fileNames(set), (QStringList{QStringLiteral("Film.srt"), QStringLiteral("Film*.srt")}));
    EXPECT_EQ(set.subtitlePathTypes(), (QStringList{QStringLiteral("v"), QStringLiteral("v*")}));
}

TEST_F(OpeningTest, EachExtensionIsSearchedOnItsOwn) {
    beside(QStringLiteral("Film.srt"), kSubRip);
    inCaptionFolder(QStringLiteral("Film.smi"), kTwoClassSami);
    const MySubtitle set = open(movie(QStringLiteral("Film.mkv")));
    // The srt file beside the movie does not end the search for smi, which goes on to the caption
    // folder. That file has two classes and therefore gives k twice, ahead of the srt entry.
    EXPECT_EQ(set.subtitlePathTypes(), (QStringList{QStringLiteral("k"), QStringLiteral("k"), QStringLiteral("v")}));
    EXPECT_EQ(set.subtitleFileTypes(), (QStringList{QStringLiteral("smi"), QStringLiteral("smi"), QStringLiteral("srt")}));
}

TEST_F(OpeningTest, DottedMovieNamesLoseOnlyTheirExtension) {
    beside(QStringLiteral("Show.S01E05.smi"), kTwoClassSami);
    beside(QStringLiteral("Show.S01E05*.srt"), kSubRip);
    // Cutting the name at its first dot would look for "Show" and find neither file.
    const MySubtitle set = open(movie(QStringLiteral("Show.S01E05.mkv")));
    EXPECT_EQ(fileNames(set), (QStringList{QStringLiteral("Show.S01E05.smi"), QStringLiteral("Show.S01E05.smi"),
                                           QStringLiteral("Show.S01E05*.srt")}));
}

TEST_F(OpeningTest, DiscCopiesAreNamedAfterTheFolderBeforeBdmv) {
    inCaptionFolder(QStringLiteral("MyDisc*.srt"), kSubRip);
    // In a disc copy the stream's own name says nothing about the film. The folder before BDMV is
    // MyDisc, so that is the name looked for in the caption folder, and "b*" records this way of
    // finding it.
    const QUrl stream = QUrl::fromLocalFile(
        writeFile(dir_.path() + QStringLiteral("/MyDisc/BDMV/STREAM"), QStringLiteral("00001.m2ts"), "x"));
    EXPECT_EQ(open(stream, true).subtitlePathTypes(), QStringList{QStringLiteral("b*")});
    // The same path finds nothing when the disc rule is switched off, so the hit above came from
    // that rule.
    EXPECT_EQ(open(stream, false).count(), 0);
    EXPECT_EQ(open(movie(QStringLiteral("00001.m2ts")), true).count(), 0);  // no BDMV in the path
}

TEST_F(OpeningTest, TwoClassesGiveTwoEntriesEnglishFirst) {
    beside(QStringLiteral("Film.smi"), kTwoClassSami);
    const MySubtitle set = open(movie(QStringLiteral("Film.mkv")));
    // The checks below index the lists directly, so a wrong count has to end the test here.
    ASSERT_EQ(set.count(), 2);
    EXPECT_EQ(set.subtitleLangs(), (QStringList{QStringLiteral("ENCC"), QStringLiteral("KRCC")}));
    // Both entries point to the same file; they differ in their class.
    EXPECT_EQ(set.subtitleFileURLs().at(0), set.subtitleFileURLs().at(1));
    EXPECT_EQ(MySubtitle::humanReadableLang(set.subtitleLangs().at(0)), QStringLiteral("English"));
    EXPECT_EQ(MySubtitle::humanReadableLang(set.subtitleLangs().at(1)), QStringLiteral("Korean"));
    // The blank caption's key sorts first, followed by the caption times.
    EXPECT_EQ(set.subtitleSorteds().at(1).keys, (QStringList{QStringLiteral("-900000000"), QStringLiteral("1000"),
                                                             QStringLiteral("3000")}));
    EXPECT_EQ(set.subtitleTCDics().at(1).value(QStringLiteral("1000")).foreText.text(), QString::fromUtf8("\xEC\x95\x88\xEB\x85\x95"));
    // The count is by entry, so the one file is included twice.
    EXPECT_EQ(set.successSubtitleFileURLs().size(), 2);
}

TEST_F(OpeningTest, ContentDecidesTheKindAndFailuresAreMarked) {
    beside(QStringLiteral("A.srt"), kTwoClassSami);                                   // SAMI in an srt file
    beside(QStringLiteral("B.smi"), "Just some prose, nothing else.\n");              // not captions
    beside(QStringLiteral("C.srt"), "1\r00:00:01,000 --> 00:00:02,000\rno feeds\r");  // no complete time line
    // With bare carriage returns the time line does not stand on a line of its own.
    beside(QStringLiteral("D.srt"), QByteArray("\x81\xFF\xC0\x80" "a", 5));            // no encoding decodes it
    QDir().mkpath(movieFolder() + QStringLiteral("/E.srt"));                           // not a file
    struct Expectation {
        const char* movie;
        QStringList types;
        QStringList errors;
        QStringList langs;
    };
    const QString x = QStringLiteral("x");
    // A shows the content overruling the extension: an srt file with SAMI inside gets the type smi
    // and both classes. The other files give nothing usable and keep the type of their extension.
    // Their letters tell the failures apart: f for text that is not captions, e for bytes that
    // could not be decoded, c for something that is not a file, and x for no error.
    const Expectation expectations[] = {
        {"A.mkv", {"smi", "smi"}, {x, x}, {"ENCC", "KRCC"}},
        {"B.mkv", {"smi"}, {"f"}, {x}},
        {"C.mkv", {"srt"}, {"f"}, {x}},
        {"D.mkv", {"srt"}, {"e"}, {x}},
        {"E.mkv", {"srt"}, {"c"}, {x}},
    };
    for (const Expectation& e : expectations) {
        const MySubtitle set = open(movie(QString::fromLatin1(e.movie)));
        EXPECT_EQ(set.subtitleFileTypes(), e.types) << e.movie;
        EXPECT_EQ(set.subtitleErrors(), e.errors) << e.movie;
        EXPECT_EQ(set.subtitleLangs(), e.langs) << e.movie;
        for (int i = 0; i < set.count(); ++i) {
            EXPECT_EQ(set.subtitleOrders().at(i), QStringLiteral("x"));
            EXPECT_EQ(set.subtitleDelays().at(i), kUnsetDelay);
            // A failed entry must have no captions at all, not even the blank one that a parsed
            // file has.
            if (set.subtitleErrors().at(i) != x) {
                EXPECT_TRUE(set.subtitleTCDics().at(i).isEmpty()) << e.movie;
            }
        }
    }
}

TEST_F(OpeningTest, OneCaptionFileHasTheBlankKeyAndACueNumberLanguage) {
    beside(QStringLiteral("Film.srt"), kSubRip);
    const MySubtitle set = open(movie(QStringLiteral("Film.mkv")));
    ASSERT_EQ(set.count(), 1);
    // SubRip text names no language, so the number of the last cue takes its place.
    EXPECT_EQ(set.subtitleLangs().at(0), QStringLiteral("412"));
    EXPECT_EQ(MySubtitle::humanReadableLang(QStringLiteral("412")), QStringLiteral("412"));
    EXPECT_TRUE(set.subtitleTCDics().at(0).contains(QStringLiteral("-900000000")));
}

TEST_F(OpeningTest, Utf8NeverReachesTheChosenEncodingAndOthersDo) {
    const QString hangul = QString::fromUtf8("\xED\x95\x9C\xEA\xB8\x80");
    const QByteArray utf8 = "1\n00:00:01,000 --> 00:00:02,000\n" + hangul.toUtf8() + "\n";
    beside(QStringLiteral("U.srt"), utf8);
    // Read as ISO 8859-1 the same bytes would be valid too, but UTF-8 comes first.
    MySubtitle set = open(movie(QStringLiteral("U.mkv")), true, captions::openingEncodingsForMenuPosition(20));
    // The UTF-8 file is read correctly although a Latin encoding was chosen, because UTF-8 is
    // tried first.
    EXPECT_EQ(set.subtitleTCDics().at(0).value(QStringLiteral("1000")).foreText.text(), hangul);

    // The code page 949 bytes are produced by the iconv program during the test, so that program
    // has to be installed.
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("CP949")});
    iconv.write(utf8);
    // Closing the input tells iconv that the text is complete. Without it the program would keep
    // waiting for more, and the wait below would run into its time limit.
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    beside(QStringLiteral("K.srt"), iconv.readAllStandardOutput());
    // The same bytes are opened twice. The default encodings include code page 949 and give the
    // right text; the other menu position accepts the bytes too but gives different characters, so
    // the chosen encoding does take effect once UTF-8 has failed.
    set = open(movie(QStringLiteral("K.mkv")));
    EXPECT_EQ(set.subtitleTCDics().at(0).value(QStringLiteral("1000")).foreText.text(), hangul);
    set = open(movie(QStringLiteral("K.mkv")), true, captions::openingEncodingsForMenuPosition(20));
    EXPECT_NE(set.subtitleTCDics().at(0).value(QStringLiteral("1000")).foreText.text(), hangul);  // read as Latin 1
}

TEST_F(OpeningTest, ReadRefusedForLackOfPermissionIsMarked) {
    const QString path = beside(QStringLiteral("Film.srt"), kSubRip);
    // Taking away all permissions makes the file exist but refuse to be read.
    QFile::setPermissions(path, QFileDevice::Permissions());
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The check runs in a child because a process that gives up root cannot take it back, and the
    // remaining tests need their rights. The pipe brings the error letter back to the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The group is changed before the user, since after setuid the process would no longer be
    // allowed to change its group. If either call fails, the child leaves without writing, which
    // the parent notices as an empty pipe.
    if (child == 0) {
        // Root reads everything: the check runs as an ordinary user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        MySubtitle set;
        // Opening the candidate directly skips the search, so the result depends on reading the
        // file alone.
        set.openCandidate({QUrl::fromLocalFile(path), QStringLiteral("v")}, kDefaultEncodings);
        const QByteArray mark = set.count() == 1 ? set.subtitleErrors().at(0).toLatin1() : QByteArray("?");
        (void)!write(pipeEnds[1], mark.constData(), size_t(mark.size()));
        // _exit ends the child without running destructors, so the temporary folder is not removed
        // under the parent, and the child does not go on to run further tests.
        _exit(0);
    }
    // The parent must close its own writing end. Otherwise the read below would wait forever if
    // the child ended without writing.
    close(pipeEnds[1]);
    // Filled with zeros and read with one byte held back, the buffer is a terminated string
    // whatever arrives.
    char mark[4] = {};
    const ssize_t got = read(pipeEnds[0], mark, sizeof(mark) - 1);
    close(pipeEnds[0]);
    int status = 0;
    // This collects the finished child so that it does not remain as a zombie; the verdict comes
    // from the pipe and not from the exit status.
    waitpid(child, &status, 0);
    ASSERT_GT(got, 0);
    EXPECT_STREQ(mark, "s");
}

TEST_F(OpeningTest, DumpListsEveryEntryAndTheFlags) {
    beside(QStringLiteral("Film.srt"), kSubRip);
    const MySubtitle set = open(movie(QStringLiteral("Film.mkv")));
    // The URL is filled in because the temporary folder differs from run to run. Two cues give two
    // starts and two ends, which with the blank caption makes both counts 5. The delay is printed
    // as the raw marker for an unset value.
    const QString expected = QStringLiteral("\n\n\u2192[%1]\n[ftype: srt][ptype: v][error: x][order: x][lang: 412]"
                                            "[tccount: 5][stcount: 5][delay: -100000000]\n\n\u2192[bold: 0][dftc: 1][intd: 0]")
                                 .arg(set.subtitleFileURLs().at(0).toString());
    EXPECT_EQ(set.dumpText(), expected);
}

}  // namespace
