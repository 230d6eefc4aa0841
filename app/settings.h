// The player's settings: the table of every key with the value it answers
// before the user changes it, and the decoding-mode question every load asks.
//
// Thread: main thread (registration happens once at start-up, before any read).
#pragma once

#include <QVariantMap>

class Defaults;

// Every settings key with its registered value; nothing else is stored by the
// player except the records kept inside three of these keys.
QVariantMap registeredSettingDefaults();

// Hands the table to the store as its registration domain (never written).
void registerSettingDefaults(Defaults& defaults);

// The decoding mode in force: 0 native mode, 1 FF mode. Read from the store at
// every decision, never cached.
inline constexpr int kNativeDecodingMode = 0;
inline constexpr int kFFDecodingMode = 1;
int currentDecodingMode();
int currentDecodingMode(const Defaults& defaults);
