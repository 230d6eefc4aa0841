// The inspector's sound list, in both modes: one row per sound track of the
// movie, from which the user picks the track to hear. The row chosen is kept
// with the entry (its reOpenAudioIdx), so a re-opened file plays the
// track it played before.
#include "controller/ui/inspector.h"

#include "controller/inspector_rules.h"
#include "controller/ui/inspector_window.h"
#include "controller/ui/native_media.h"
#include "engine/my_caopengl_layer.h"
#include "platform/exception_log.h"
#include "platform/localized.h"
#include "platform/main_thread.h"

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

}  // namespace

// The list for texts, one per track; a pick of a row changes the track.
void Inspector::buildSoundList(const QStringList& texts) {
    removeSoundMatrices();
    const int count = static_cast<int>(texts.size());
    setInspectorContentHeight(soundListContentHeight(count));
    soundLabelMatrix_ = inspector::makeHeading(iContentView_, localized(QStringLiteral("AUDIOLABEL")), soundListTopOffset());
    soundLabelMatrix_->setObjectName(QStringLiteral("soundLabelMatrix"));
    soundLabelMatrix_->hide();
    if (count < 2) {
        if (count == 0) soundTracks_.clear();
        auto* line = inspector::makeLine(iContentView_, count == 1 ? shortenedSoundTrackText(texts[0]) : kNoTrack,
                                         inspector::valueX(), soundListTopOffset(), inspector::valueWidth(), Qt::AlignLeft);
        line->setObjectName(QStringLiteral("soundMatrix"));
        soundMatrix_ = line;
    } else {
        makeSoundRows(texts);
    }
    soundLabelMatrix_->show();
    soundMatrix_->show();
}

void Inspector::makeSoundRows(const QStringList& texts) {
    soundMatrix_ = makeRows(iContentView_, texts, soundButtons_);
    soundMatrix_->hide();
    connect(soundButtons_, &QButtonGroup::idClicked, this, [this] { soundMatrixAction(); });
    const SoundRowChoice choice = soundRowForStoredIndex(needs_.storedAudioRow(), static_cast<int>(texts.size()));
    soundButtons_->button(choice.row)->setChecked(true);
    if (choice.storeFirst) {
        needs_.storeAudioRow(choice.row);
    } else {
        soundMatrixAction();  // switches to the stored track while the list is still hidden
    }
}

// Nothing when the row repeats the one in force.
void Inspector::soundMatrixAction() {
    if (soundTracks_.size() < 2 || !soundButtons_ || !soundMatrix_) return;
    const int row = soundButtons_->checkedId();
    if (!soundMatrix_->isHidden() && row == needs_.storedAudioRow()) return;
    needs_.storeAudioRow(row);
    performOnMainThread([this] { changeAudioTrack(); }, true);
}

// The track of the chosen row, or -1 when the row is not one of the list.
int Inspector::chosenTrack() const {
    const int row = needs_.storedAudioRow();
    if (row < 0 || row >= soundTracks_.size()) return -1;
    return soundTracks_[row].toInt();
}

void Inspector::changeAudioTrack() {
    const bool fromEngine = soundSource_ == SoundSource::Engine;
    guardBody(fromEngine ? QStringLiteral("changeAudioTrackForFF") : QStringLiteral("changeAudioTrackForNT"), [this, fromEngine] {
        const int chosen = chosenTrack();
        if (chosen < 0) return;
        if (fromEngine) {
            MyCAOpenGLLayer* engine = needs_.engine();
            if (!engine) return;
            engine->changeAudioTrack(chosen);
        } else {
            NativeMedia* player = needs_.nativePlayer();
            if (!player) return;
            player->setTrackEnabled(chosen, true);
            for (const QString& track : std::as_const(soundTracks_))
                if (track.toInt() != chosen) player->setTrackEnabled(track.toInt(), false);
        }
        emit audioTrackChosen(chosen);
    });
}

void Inspector::removeSoundMatrices() {
    for (QWidget* list : {static_cast<QWidget*>(soundLabelMatrix_), soundMatrix_})
        if (list) list->deleteLater();
    soundLabelMatrix_ = nullptr;
    soundMatrix_ = nullptr;
    soundButtons_ = nullptr;  // a child of soundMatrix_
}

QString Inspector::formatStringOfAudioTrackAtIndex(int row) const {
    MyCAOpenGLLayer* engine = needs_.engine();
    const ISO639Tables* tables = needs_.languageTables();
    if (!engine || !tables) return kNoTrack;
    const QVariantMap& tracks = engine->tracks();
    const QStringList keys = sortedAudioTrackKeys(tracks);
    if (row < 0 || row >= keys.size()) return kNoTrack;
    const QVariantMap audio = tracks.value(QStringLiteral("audiotrack")).toMap().value(keys[row]).toMap();
    return formatStringOfAudioTrack(audio, *tables);
}

void Inspector::displaySoundTracksForFF() {
    MyCAOpenGLLayer* engine = needs_.engine();
    if (!iContentView_ || !engine) return;
    soundSource_ = SoundSource::Engine;
    soundTracks_ = sortedAudioTrackKeys(engine->tracks());
    showSoundTracks();
}

// The player's sound tracks, described by the engine's view of the same rows.
void Inspector::displaySoundTracksForNT() {
    NativeMedia* player = needs_.nativePlayer();
    if (!iContentView_ || !player) return;
    soundSource_ = SoundSource::NativePlayer;
    soundTracks_.clear();
    const QList<NativeMedia::Track> tracks = player->tracks();
    for (int index = 0; index < tracks.size(); ++index)
        if (tracks[index].mediaType == kSoundTrackType) soundTracks_.append(QString::number(index));
    showSoundTracks();
}

void Inspector::showSoundTracks() {
    QStringList texts;
    for (int row = 0; row < soundTracks_.size(); ++row) texts.append(formatStringOfAudioTrackAtIndex(row));
    buildSoundList(texts);
}
