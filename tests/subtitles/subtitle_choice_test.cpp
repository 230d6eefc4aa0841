/*
 * Covers what is done with caption entries once they are open: choosing rows, keeping and
 * restoring the choice and the delays, finding the caption for a playback time, and labelling. The
 * fixture tests write caption files and a dummy movie into a temporary folder, open the movie and
 * then work on the returned set by row number. Rows are the entries in order, followed by one
 * extra row that switches the unified display. A row has to be chosen before a delay or a lookup
 * can apply to it.
 */
#include "subtitles/caption_encodings.h"
#include "subtitles/my_subtitle.h"

#include "caption_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using caption_test::writeFile;

namespace {

// Caption texts name their class and second, so "k5" can only be the Korean caption at 5000. The
// blank captions at 9000 give the lookup test a last key to run past.
const QByteArray kTwoClassSami =
    "<SAMI><BODY><SYNC Start=1000><P Class=KRCC>k1<SYNC Start=1000><P Class=ENCC>e1"
    "<SYNC Start=5000><P Class=KRCC>k5<SYNC Start=5000><P Class=ENCC>e5"
    "<SYNC Start=9000><P Class=KRCC>&nbsp;<SYNC Start=9000><P Class=ENCC>&nbsp;</BODY></SAMI>";
// The last cue is numbered 412 and not 2, because that number ends up as the entry's language text
// and must be recognisable there.
const QByteArray kSubRip = "1\n00:00:02,000 --> 00:00:03,000\nOne\n\n412\n00:00:06,000 --> 00:00:07,000\nTwo\n";

class ChoiceTest : public ::testing::Test {
protected:
    // Film.smi (ENCC, KRCC) and Film.srt: three entries.
    MySubtitle openFilm(const QString& name, bool withSubRip = true) {
        // The caption files have to be on disk before the set is opened, since opening is what
        // searches for them.
        writeFile(dir_.path(), name + QStringLiteral(".smi"), kTwoClassSami);
        if (withSubRip) writeFile(dir_.path(), name + QStringLiteral(".srt"), kSubRip);
        const QString moviePath = writeFile(dir_.path(), name + QStringLiteral(".mkv"), "x");
        MySubtitle set;
        // The empty last URL means that no separate caption folder is given, so the files beside
        // the movie are the ones found.
        set.openSubtitleFileURL(QUrl::fromLocalFile(moviePath), captions::openingEncodingsForMenuPosition(3), true, QUrl());
        return set;
    }
    // False leaves out the unify row. The rows come in the order of choice, so {2, 0} means that
    // row 2 is first and row 0 second.
    static std::vector<qint64> selected(const MySubtitle& set) { return set.matrixSelecteds(false); }

    QTemporaryDir dir_;
};

TEST_F(ChoiceTest, DefaultChoiceIsTheKoreanClass) {
    MySubtitle set = openFilm(QStringLiteral("Film"));
    ASSERT_EQ(set.subtitleLangs(), (QStringList{QStringLiteral("ENCC"), QStringLiteral("KRCC"), QStringLiteral("412")}));
    // Opening a set chooses nothing. Passing an empty saved choice is what brings in the default,
    // here row 1.
    set.setOrders({});
    EXPECT_EQ(selected(set), (std::vector<qint64>{1}));
    // One letter per entry: f for the first choice, s for the second, x for not chosen.
    EXPECT_EQ(set.subtitleOrders(), (QStringList{QStringLiteral("x"), QStringLiteral("f"), QStringLiteral("x")}));
}

TEST_F(ChoiceTest, ToggleRowKeepsAtMostTwoAndReportsTheDroppedRow) {
    MySubtitle set = openFilm(QStringLiteral("Film"));
    struct Step {
        qint64 row;
        // "-100" reports that no other row had to give way; "unsel0" names the row that was
        // dropped to make room.
        const char* result;
        std::vector<qint64> selection;
        const char* orders;
    };
    // The steps run on one set, each starting from the selection the previous one left, so they
    // cannot be reordered. Rows 0 to 2 are entries and 3 is the unify row, which puts 4 and -1
    // outside the list.
    const Step steps[] = {
        {0, "-100", {0}, "fxx"},
        {1, "-100", {0, 1}, "fsx"},
        {2, "unsel0", {1, 2}, "xfs"},  // third row: old first dropped, old second moves up
        {1, "-100", {2}, "xxf"},       // first deselected: the second moves up
        {0, "-100", {2, 0}, "sxf"},
        {0, "-100", {2}, "xxf"},       // second deselected
        {2, "-100", {}, "xxx"},
        {4, "-100", {}, "xxx"},        // beyond the unify row: nothing
        {-1, "-100", {}, "xxx"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(set.toggleRow(step.row), QString::fromLatin1(step.result)) << step.row;
        EXPECT_EQ(selected(set), step.selection) << step.row;
        EXPECT_EQ(set.subtitleOrders().join(QString()), QString::fromLatin1(step.orders)) << step.row;
    }
}

TEST_F(ChoiceTest, UnifyRowFlipsIntegratedOnly) {
    MySubtitle set = openFilm(QStringLiteral("Film"));
    set.toggleRow(0);
    set.toggleRow(1);
    set.toggleRow(3);
    EXPECT_TRUE(set.isIntegrated());
    // With true the unify row is appended behind the chosen entries; it does not use up one of the
    // two places.
    EXPECT_EQ(set.matrixSelecteds(true), (std::vector<qint64>{0, 1, 3}));
    // The saved form is the identity texts of the two chosen entries followed by one fixed word
    // for the unify state.
    EXPECT_EQ(set.reOpenSubtitleIdxs().size(), 3);
    EXPECT_EQ(set.reOpenSubtitleIdxs().last(), QStringLiteral("integrated"));
    // Switching back must leave the two chosen rows as they were.
    set.toggleRow(3);
    EXPECT_FALSE(set.isIntegrated());
    EXPECT_EQ(selected(set), (std::vector<qint64>{0, 1}));
}

TEST_F(ChoiceTest, SavedChoiceRestoresByIdentityAndThePlaylistFormByKind) {
    // The saved choice contains one SAMI class, the SubRip file and the unify state, so all three
    // kinds of saved text have to survive the way back.
    MySubtitle first = openFilm(QStringLiteral("Episode1"));
    first.toggleRow(0);  // ENCC
    first.toggleRow(2);  // the SubRip file
    first.toggleRow(3);  // unify
    const QStringList saved = first.reOpenSubtitleIdxs();

    MySubtitle again = openFilm(QStringLiteral("Episode1"));
    again.setOrders(saved);
    EXPECT_EQ(selected(again), (std::vector<qint64>{0, 2}));
    EXPECT_TRUE(again.isIntegrated());

    MySubtitle other = openFilm(QStringLiteral("Episode2"));
    other.setOrders(saved);  // identity texts name another file: the default choice
    EXPECT_EQ(selected(other), (std::vector<qint64>{1}));

    MySubtitle carried = openFilm(QStringLiteral("Episode3"));
    // The converted list is no longer bound to the name Episode1, so the same kinds of entry are
    // found again in another episode, and the unify state comes along.
    carried.setOrders(MySubtitle::cofIdxsFromReOpenSubtitleIdxs(saved));
    EXPECT_EQ(selected(carried), (std::vector<qint64>{0, 2}));
    EXPECT_TRUE(carried.isIntegrated());
}

TEST_F(ChoiceTest, IdentityAndKindTexts) {
    MySubtitle set = openFilm(QStringLiteral("Film"));
    const QString sep = kFullKeySeparator;
    // The identity text is built from the base name, two file type parts, the place where the file
    // was found and the language. The type stands there twice, as two parts that happen to be
    // equal here.
    EXPECT_EQ(set.fullKey(1), QStringLiteral("Film") + sep + "smi" + sep + "smi" + sep + "v" + sep + "KRCC");
    // Row 3 is the unify row, which has no identity because no file belongs to it.
    EXPECT_EQ(set.fullKey(3), QString());
    EXPECT_EQ(MySubtitle::stringFromLastFourComponentsInFullKey(set.fullKey(2)), QStringLiteral("srt.srt.v.412. "));
    // A text without separators has no parts to pick out, which leaves just the closing blank.
    EXPECT_EQ(MySubtitle::stringFromLastFourComponentsInFullKey(QStringLiteral("integrated")), QStringLiteral(" "));
}

TEST_F(ChoiceTest, DelaysAddUpAndAreRestoredInBothForms) {
    MySubtitle set = openFilm(QStringLiteral("Film"));
    // Not set is a value of its own and differs from a delay of zero, so an untouched entry can be
    // told from one set back to zero.
    EXPECT_EQ(set.fstDelay(), kUnsetDelay);
    EXPECT_EQ(set.sndDelay(), kNoSndDelay);
    set.toggleRow(1);
    set.delayPlus(500);
    set.delayPlus(500);
    // The first step counts from zero and not from the marker for an unset delay, so two steps of
    // 500 give 1000. The second delay stays absent because no second row is chosen.
    EXPECT_EQ(set.fstDelay(), 1000);
    EXPECT_EQ(set.sndDelay(), kNoSndDelay);
    const QVariantMap saved = set.reOpenDelayDic();
    // Entries whose delay was not touched are saved too, with the unset marker.
    EXPECT_EQ(saved.size(), 3);
    EXPECT_EQ(saved.value(set.fullKey(1)).toInt(), 1000);
    EXPECT_EQ(saved.value(set.fullKey(0)).toInt(), kUnsetDelay);

    MySubtitle same = openFilm(QStringLiteral("Film"));
    same.setDelays(saved);
    EXPECT_EQ(same.subtitleDelays().at(1), 1000);

    MySubtitle next = openFilm(QStringLiteral("Film2"));
    next.setDelays(saved);
    EXPECT_EQ(next.subtitleDelays().at(1), kUnsetDelay);  // another file's identity
    next.setDelays(MySubtitle::cofDicFromReOpenDelayDic(saved));
    EXPECT_EQ(next.subtitleDelays().at(1), 1000);          // the same kind of file
    EXPECT_EQ(next.subtitleDelays().at(0), kUnsetDelay);
}

TEST_F(ChoiceTest, LookupWalksToTheCaptionForTheTime) {
    MySubtitle set = openFilm(QStringLiteral("Film"));
    set.toggleRow(1);  // KRCC: keys -900000000, 1000, 5000, 9000
    // The position belongs to the caller and is updated in place by the lookup. Starting from no
    // position makes the very first lookup count as a change.
    qint32 p = kNoSortedIdx;
    struct Tick {
        qint32 time;
        bool changed;
        qint32 position;
    };
    // Position i applies from key i until just before key i + 1: 4999 still gives 1, and 5000
    // gives 2. The ticks pass one position on from row to row, so their order matters, and jumps
    // in both directions are among them.
    const Tick ticks[] = {
        {0, true, 0},        // before the first caption: the blank key
        {50, false, 0},
        {1000, true, 1},     // exactly on a key
        {1050, false, 1},
        {4999, false, 1},
        {5000, true, 2},
        {20000, true, 3},    // past the last key
        {20050, false, 3},
        {1200, true, 1},     // a seek backwards
        {-5, true, 0},       // back before the first caption
    };
    for (const Tick& tick : ticks) {
        EXPECT_EQ(set.isUpdatedSortedIdx(p, set.fstOrderIdx(), tick.time), tick.changed) << tick.time;
        EXPECT_EQ(p, tick.position) << tick.time;
    }
    // With no entry chosen there is nothing to look up, so no change is reported even though the
    // time has moved.
    EXPECT_FALSE(set.isUpdatedSortedIdx(p, kNoOrderIdx, 1000));
}

TEST_F(ChoiceTest, PositiveDelayShowsCaptionsEarlier) {
    MySubtitle set = openFilm(QStringLiteral("Film"));
    set.toggleRow(1);
    set.delayPlus(1000);
    qint32 p = kNoSortedIdx;
    // The delay is added to the playback time before the search: 4000 plus 1000 reaches the key
    // 5000. Without it, "k1" would still be showing.
    EXPECT_TRUE(set.isUpdatedSortedIdx(p, set.fstOrderIdx(), 4000));
    EXPECT_EQ(set.subtitleSorteds().at(1).keys.at(p), QStringLiteral("5000"));
    EXPECT_EQ(set.captionRecordAt(1, p)->foreText.text(), QStringLiteral("k5"));
    set.resetSortedIdx();
    EXPECT_EQ(set.fstSortedIdx(), kNoSortedIdx);
}

TEST_F(ChoiceTest, LabelsOfTheListAndThePlaylist) {
    // The asterisk is a literal part of the file name. The content is no caption text, which
    // provides an entry that failed to open.
    writeFile(dir_.path(), QStringLiteral("Film*.srt"), "nothing to see");
    MySubtitle set = openFilm(QStringLiteral("Film"), false);
    ASSERT_EQ(set.count(), 3);
    // The playlist has one label per file, so the two SAMI classes share one, and the question
    // mark tells that the file could not be used.
    EXPECT_EQ(set.playlistLabels(false), (QStringList{QStringLiteral("SMI"), QStringLiteral("SRT*?")}));
    const QStringList labels = set.matrixLabels();
    ASSERT_EQ(labels.size(), 4);  // three entries and the unify row
    EXPECT_EQ(labels.at(0), QStringLiteral("SMI, English"));
    EXPECT_EQ(labels.at(1), QStringLiteral("SMI, Korean"));
    EXPECT_TRUE(labels.at(2).startsWith(QStringLiteral("SRT*, ")));
}

TEST(LabelTest, FileKindsAndLanguages) {
    // The second argument says where the file was found and turns into a prefix: none for v, @ for
    // k and # for b. An asterisk moves to the end of the label.
    EXPECT_EQ(MySubtitle::humanReadableFType(QStringLiteral("smi"), QStringLiteral("v")), QStringLiteral("SMI"));
    EXPECT_EQ(MySubtitle::humanReadableFType(QStringLiteral("srt"), QStringLiteral("k")), QStringLiteral("@SRT"));
    EXPECT_EQ(MySubtitle::humanReadableFType(QStringLiteral("smi"), QStringLiteral("b*")), QStringLiteral("#SMI*"));
    // Codes that are not recognised come back unchanged, so a cue number such as 412 can be shown
    // as it is. Letter case counts: "krcc" is not taken for Korean.
    const std::pair<const char*, const char*> languages[] = {
        {"KRCC", "Korean"}, {"EGCC", "English"}, {"JACC", "Japanese"}, {"ZH", "Chinese"}, {"UNKNOWN", "Unknown"},
        {"JPCC", "JPCC"}, {"K", "K"}, {"412", "412"}, {"krcc", "krcc"},
    };
    for (const auto& [code, name] : languages)
        EXPECT_EQ(MySubtitle::humanReadableLang(QString::fromLatin1(code)), QString::fromLatin1(name)) << code;
    EXPECT_EQ(MySubtitle::humanReadableError(QStringLiteral("x")), QString());
}

}  // namespace
