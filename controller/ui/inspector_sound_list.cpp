// The inspector's sound list, in both modes: one row per sound track of the
// movie, from which the user picks the track to hear. The row chosen is kept
// in reOpenAudioIdx and saved with the entry, so a re-opened file plays the
// track it played before.
#include "app/ui/app_controller.h"

#include "controller/inspector_rules.h"
#include "controller/ui/inspector_window.h"
#include "controller/ui/native_media.h"
#include "engine/my_caopengl_layer.h"
#include "platform/exception_log.h"
#include "platform/localized.h"
#include "platform/main_thread.h"
#include "playlist/playlist_model.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

namespace {

constexpr int kRowPitch = 16;  // 14-point rows, 2 points apart
const QString kNoTrack = QStringLiteral("---");
const QString kSoundTrackType = QStringLiteral("soun");
// A row looks like a check box, lit when chosen.
const QString kRowStyle = QStringLiteral(
    "QRadioButton { color: white; background: transparent; spacing: 4px; }"
    "QRadioButton::indicator { width: 12px; height: 12px; image: url(:/images/checkbox.svg); }"
    "QRadioButton::indicator:checked { image: url(:/images/checkboxalt.svg); }");

QWidget* makeRows(QWidget* parent, const QStringList& texts, QButtonGroup*& group) {
    auto* rows = new QWidget(parent);
    rows->setObjectName(QStringLiteral("soundMatrix"));
    rows->setGeometry(inspector::valueX(), soundListTopOffset(), inspector::valueWidth(),
                      kRowPitch * static_cast<int>(texts.size() - 1) + inspector::kRowHeight);
    group = new QButtonGroup(rows);
    group->setExclusive(true);
    for (int row = 0; row < texts.size(); ++row) {
        auto* button = new QRadioButton(shortenedSoundTrackText(texts[row]), rows);
        button->setToolTip(texts[row]);  // the whole text, title included, where the row cuts it
        button->setGeometry(0, kRowPitch * row, inspector::valueWidth(), inspector::kRowHeight);
        button->setFont(inspector::smallControlFont());
        button->setStyleSheet(kRowStyle);
        group->addButton(button, row);
    }
    return rows;
}

// The list for texts, one per track; choose runs when the user picks a row.
void buildSoundList(AppController& c, const QStringList& texts, void (AppController::*choose)()) {
    c.removeSoundMatrices();
    const int count = static_cast<int>(texts.size());
    c.setInspectorContentHeight(soundListContentHeight(count));
    c.soundLabelMatrix = inspector::makeHeading(c.iContentView, localized(QStringLiteral("AUDIOLABEL")), soundListTopOffset());
    c.soundLabelMatrix->setObjectName(QStringLiteral("soundLabelMatrix"));
    c.soundLabelMatrix->hide();
    if (count < 2) {
        if (count == 0) c.soundTracks.clear();
        auto* line = inspector::makeLine(c.iContentView, count == 1 ? shortenedSoundTrackText(texts[0]) : kNoTrack,
                                         inspector::valueX(), soundListTopOffset(), inspector::valueWidth(), Qt::AlignLeft);
        line->setObjectName(QStringLiteral("soundMatrix"));
        c.soundMatrix = line;
    } else {
        c.soundMatrix = makeRows(c.iContentView, texts, c.soundButtons);
        c.soundMatrix->hide();
        QObject::connect(c.soundButtons, &QButtonGroup::idClicked, &c, [&c, choose] { (c.*choose)(); });
        const SoundRowChoice choice = soundRowForStoredIndex(c.currentEntry().reOpenAudioIdx, count);
        c.soundButtons->button(choice.row)->setChecked(true);
        if (choice.storeFirst) {
            c.currentEntry().reOpenAudioIdx = choice.row;
        } else {
            (c.*choose)();  // switches to the stored track while the list is still hidden
        }
    }
    c.soundLabelMatrix->show();
    c.soundMatrix->show();
}

// The row's choice for either mode: nothing when it repeats the row in force.
void chooseSoundRow(AppController& c, void (AppController::*change)()) {
    if (c.soundTracks.size() < 2 || !c.soundButtons || !c.soundMatrix) return;
    const int row = c.soundButtons->checkedId();
    if (!c.soundMatrix->isHidden() && row == c.currentEntry().reOpenAudioIdx) return;
    c.currentEntry().reOpenAudioIdx = row;
    performOnMainThread([&c, change] { (c.*change)(); }, true);
}

// The track of the chosen row, or -1 when the row is not one of the list.
int chosenTrack(const AppController& c) {
    if (c.currentEntry().reOpenAudioIdx < 0 || c.currentEntry().reOpenAudioIdx >= c.soundTracks.size()) return -1;
    return c.soundTracks[c.currentEntry().reOpenAudioIdx].toInt();
}

}  // namespace

void AppController::removeSoundMatrices() {
    for (QWidget* list : {static_cast<QWidget*>(soundLabelMatrix), soundMatrix})
        if (list) list->deleteLater();
    soundLabelMatrix = nullptr;
    soundMatrix = nullptr;
    soundButtons = nullptr;  // a child of soundMatrix
}

QString AppController::formatStringOfAudioTrackAtIndex(int row) const {
    const QVariantMap& tracks = myGLLayer->tracks();
    const QStringList keys = sortedAudioTrackKeys(tracks);
    if (row < 0 || row >= keys.size() || !iso639Tables) return kNoTrack;
    const QVariantMap audio = tracks.value(QStringLiteral("audiotrack")).toMap().value(keys[row]).toMap();
    return formatStringOfAudioTrack(audio, *iso639Tables);
}

void AppController::displaySoundTracksForFF() {
    if (!iContentView) return;
    soundTracks = sortedAudioTrackKeys(myGLLayer->tracks());
    QStringList texts;
    for (int row = 0; row < soundTracks.size(); ++row) texts.append(formatStringOfAudioTrackAtIndex(row));
    buildSoundList(*this, texts, &AppController::soundMatrixActionForFF);
}

// The player's sound tracks, described by the engine's view of the same rows.
void AppController::displaySoundTracksForNT() {
    if (!iContentView || !player) return;
    soundTracks.clear();
    const QList<NativeMedia::Track> tracks = player->tracks();
    for (int index = 0; index < tracks.size(); ++index)
        if (tracks[index].mediaType == kSoundTrackType) soundTracks.append(QString::number(index));
    QStringList texts;
    for (int row = 0; row < soundTracks.size(); ++row) texts.append(formatStringOfAudioTrackAtIndex(row));
    buildSoundList(*this, texts, &AppController::soundMatrixActionForNT);
}

void AppController::soundMatrixActionForFF() { chooseSoundRow(*this, &AppController::changeAudioTrackForFF); }

void AppController::soundMatrixActionForNT() { chooseSoundRow(*this, &AppController::changeAudioTrackForNT); }

void AppController::changeAudioTrackForFF() {
    guardBody(QStringLiteral("changeAudioTrackForFF"), [this] {
        const int chosen = chosenTrack(*this);
        if (chosen >= 0) myGLLayer->changeAudioTrack(chosen);
    });
}

void AppController::changeAudioTrackForNT() {
    guardBody(QStringLiteral("changeAudioTrackForNT"), [this] {
        const int chosen = chosenTrack(*this);
        if (!player || chosen < 0) return;
        player->setTrackEnabled(chosen, true);
        for (const QString& track : std::as_const(soundTracks))
            if (track.toInt() != chosen) player->setTrackEnabled(track.toInt(), false);
    });
}
