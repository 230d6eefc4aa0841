// How the decoding controls look in each mode, and when a change is refused.
#pragma once

#include <QString>

struct DecodingControls {
    bool gpuChecked = false;
    bool gpuEnabled = false;
    bool tenBitChecked = false;
    bool tenBitEnabled = false;
    QString decodingLabel;  // "FF" or "NT"
    QString message;        // the on-screen name of the mode
};

// Native mode decodes in hardware and at 8 bits whatever the FF settings say;
// their check boxes show that and keep the stored values untouched.
DecodingControls decodingControlsForMode(int mode, bool storedGPUAcc, bool stored10bit);

// A change applies by re-opening the entry; with something loaded but no
// playlist to re-open from, it is refused.
bool isDecodingChangeRefused(bool somethingLoaded, bool playlistIsEmpty);
