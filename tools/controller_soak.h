// zembrix-cli soak --controller PATH... --ops N --seed S: the soak run of the
// whole player. It builds the real AppController on Qt's offscreen platform
// (where the controller makes no OpenGL surface; an off-screen presenter asks
// the engine's draw question instead), opens the given folder or files as an
// opening request, and drives a random but reproducible sequence of the
// controller's own operations: loads (Next, Previous, a double-clicked row,
// Play with nothing loaded), FF/native decoding-mode switches, caption reloads
// and text-encoding changes, seeks, play/pause, sound tracks and volume.
// After every operation it checks that the current entry and the movie the
// engine or the native player has open agree, that the mode's machinery is the
// one running, that the timers and the captions are those of the entry, and
// that no alert other than the expected ones was shown; with nothing loaded,
// that no worker was left behind and that memory stays within a bound.
#pragma once

#include <QStringList>

// The most operations a soak run (of either kind) takes: days of work, and a
// count that stays far inside an int.
inline constexpr int kMostSoakOperations = 10'000'000;

struct ControllerSoakOptions {
    QStringList paths;  // a folder, or movie files
    int ops = 0;
    unsigned seed = 0;
    // Every entry with a caption file beside it (same name, .srt or .smi)
    // must load captions from it: for inputs whose captions are known good.
    bool requireCaptions = false;
};

// Parses "--controller PATH... --ops N --seed S [--require-captions]";
// false for a usage error.
bool parseControllerSoakOptions(const QStringList& args, ControllerSoakOptions* options);

// Runs the soak and prints its figures as one JSON line; the exit status.
int runControllerSoak(const QStringList& args);
