// Caption files as people have them, read by our parsers and by FFmpeg's
// readers: every cue FFmpeg finds must be there, with the same text once
// FFmpeg's markup is removed, its references decoded and (for SAMI, which a
// browser shows trimmed) its lines trimmed. Where FFmpeg's cues overlap, ours
// shows their texts stacked in the order they began.
#include "subtitles/sami_parser.h"
#include "subtitles/subrip_parser.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "caption_test_support.h"

namespace {

using namespace captions;
using namespace Qt::Literals::StringLiterals;

struct Cue {
    qint64 start;
    qint64 end;
    QString text;
};

// FFmpeg's reading of a caption file, as the cues of its SubRip output.
std::vector<Cue> ffmpegCues(const QString& path) {
    QProcess ffmpeg;
    ffmpeg.start(qEnvironmentVariable("ZEMBRIX_FFMPEG"), {u"-loglevel"_s, u"quiet"_s, u"-nostdin"_s, u"-i"_s, path,
                                                          u"-f"_s, u"srt"_s, u"-"_s});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    const QString out = QString::fromUtf8(ffmpeg.readAllStandardOutput()).remove(QLatin1Char('\r'));
    std::vector<Cue> cues;
    for (const QString& block : out.split(u"\n\n"_s, Qt::SkipEmptyParts)) {
        QStringList lines = block.split(QLatin1Char('\n'));
        if (lines.size() < 2) continue;
        const std::array<qint64, 2> times = msecFromTimeLine(lines[1]);
        cues.push_back({times[0], times[1], lines.mid(2).join(QLatin1Char('\n'))});
    }
    return cues;
}

// FFmpeg's text as a viewer sees it: tags gone, the references the samples use decoded.
QString plainText(QString text, bool trimLines) {
    text.remove(QRegularExpression(u"<[^>]*>"_s));
    const std::pair<const char16_t*, const char16_t*> references[] = {
        {u"&lt;", u"<"}, {u"&gt;", u">"}, {u"&quot;", u"\""}, {u"&mdash;", u"\u2014"}, {u"&#8211;", u"\u2013"},
        {u"&eacute;", u"\u00E9"}, {u"&#38", u"&"}, {u"&nbsp;", u" "}, {u"&amp;", u"&"}};
    for (const auto& [reference, character] : references)
        text.replace(QString::fromUtf16(reference), QString::fromUtf16(character));
    if (!trimLines) return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) line = line.trimmed();
    return lines.join(QLatin1Char('\n'));
}

// What must show at time t: the texts of the cues running then, in the order they began.
QString expectedAt(const std::vector<Cue>& cues, qint64 t, bool trimLines) {
    std::vector<const Cue*> running;
    for (const Cue& cue : cues)
        if (cue.start <= t && t < cue.end) running.push_back(&cue);
    std::stable_sort(running.begin(), running.end(), [](const Cue* a, const Cue* b) { return a->start < b->start; });
    QStringList texts;
    for (const Cue* cue : running) texts.append(plainText(cue->text, trimLines));
    return texts.join(QLatin1Char('\n'));
}

void expectAgreement(const std::vector<Cue>& cues, const TimeCodeDictionary& ours, bool trimLines, std::size_t count) {
    ASSERT_EQ(cues.size(), count) << "FFmpeg read a different number of cues";
    for (const Cue& cue : cues) {
        const QString key = QString::number(cue.start);
        ASSERT_TRUE(ours.contains(key)) << "no caption at " << cue.start;
        EXPECT_EQ(ours.value(key).foreText.text(), expectedAt(cues, cue.start, trimLines)) << "at " << cue.start;
    }
}

const char kWildSubRip[] =
    "1\n00:00:01,000 --> 00:00:02,000\nNo blank line\nafter this cue\n"
    "2\n00:00:03,000 --> 00:00:04,000\nOne line\n"
    "3\n00:00:05.000 --> 00:00:06.500\nPeriod separator &amp; <i>italic</i>\n\n"
    "00:00:07,000 --> 00:00:08,000\nNo number &lt;here&gt;\n\n"
    "5\n00:00:09,000 --> 00:00:10,000\nHe said: 10:30, --> then left\n\n"
    "6\n00:00:11,000 --> 00:00:12,000\nTom &#38 Jerry; they ran\n<font color=\"red\">red</font> text\n";

const char kOverlappingSubRip[] =
    "1\n00:00:01,000 --> 00:00:06,000\nOuter sign\n\n"
    "2\n00:00:02,000 --> 00:00:03,000\n- Inner speaker\n\n"
    "3\n00:00:05,500 --> 00:00:08,000\nRunning over\n\n"
    "4\n00:00:09,000 --> 00:00:10,000\nAlone\n";

const char kBroadcastSami[] =
    "<SAMI>\n<HEAD>\n<TITLE>News</TITLE>\n<STYLE TYPE=\"text/css\"><!--\n"
    ".ENUSCC { Name: English; lang: en-US; SAMIType: CC; }\n--></STYLE>\n</HEAD>\n<BODY>\n"
    "<SYNC Start=1000>\n  <P Class=ENUSCC>\n       &lt;LAUGHING &amp; WHOOPS!&gt;\n"
    "<SYNC Start=2500>\n  <P Class=ENUSCC>\n       THE WEATHER TODAY<br/>\n       IS &quot;FINE&quot; &mdash; MOSTLY\n"
    "<SYNC Start=4000>\n  <P Class=ENUSCC>&nbsp;\n"
    "<SYNC Start=5000>\n  <P Class=ENUSCC>\n       <i>Caf&eacute;</i> at 5 &#8211; see you<BR>\n       there\n"
    "<SYNC Start=7000>\n  <P Class=ENUSCC>&nbsp;\n</BODY>\n</SAMI>\n";

class FfmpegAgreementTest : public ::testing::Test {
protected:
    QString write(const char* name, const char* text) {
        return caption_test::writeFile(dir_.path(), QString::fromLatin1(name), QByteArray(text));
    }
    QTemporaryDir dir_;
};

TEST_F(FfmpegAgreementTest, SubRipWithoutBlankLinesNumbersOrCommas) {
    const auto ours = parsingSrtFileToTimeContent(QString::fromUtf8(kWildSubRip), {});
    ASSERT_TRUE(ours);
    expectAgreement(ffmpegCues(write("wild.srt", kWildSubRip)), ours->topdic, false, 6);
}

TEST_F(FfmpegAgreementTest, OverlappingSubRipCuesStack) {
    const auto ours = parsingSrtFileToTimeContent(QString::fromUtf8(kOverlappingSubRip), {});
    ASSERT_TRUE(ours);
    const std::vector<Cue> cues = ffmpegCues(write("overlap.srt", kOverlappingSubRip));
    expectAgreement(cues, ours->topdic, false, 4);
    // The outer cue comes back when the inner one ends, and goes when it ends itself.
    EXPECT_EQ(ours->topdic.value(u"3000"_s).foreText.text(), expectedAt(cues, 3000, false));
    EXPECT_EQ(ours->topdic.value(u"6000"_s).foreText.text(), u"Running over"_s);
}

TEST_F(FfmpegAgreementTest, BroadcastSamiWithIndentedTextBreaksAndReferences) {
    const SamiClasses ours = parsingSmiFileToLocalTimeContent(QString::fromUtf8(kBroadcastSami), {});
    ASSERT_EQ(ours.size(), 1);
    expectAgreement(ffmpegCues(write("news.smi", kBroadcastSami)), ours.first(), true, 3);
}

}  // namespace
