// The pure rules of putting hardware-decoded pictures back into display order:
// the timestamp probe that picks the scheme, the reading of picture-type texts
// ("P 41 9A 02 1E": a type letter and the first four bytes of the picture's
// slice), the wrap-around comparison of the 4-bit counters inside those bytes,
// and the plan of the merge that settles a group of B pictures with the
// reference pictures held around it. The engine applies the plan to its
// holding queue and stack (hardware_reordering.cpp).
//
// Thread: pure functions, any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// flagMessPTS values.
inline constexpr std::int32_t kFlagMessPTSUndecidedAfterKey = -200;
inline constexpr std::int32_t kFlagMessPTSSound = 0;
inline constexpr std::int32_t kFlagMessPTSUnusable = 1;

// The probe's next state after one video packet of type letter `type`
// ('I', 'P', 'B', 'Y', ...); soundPTS: the packet has a PTS that differs from its DTS.
std::int32_t nextFlagMessPTS(std::int32_t flag, QChar type, bool soundPTS);
// The probe has decided (time stamps sound or unusable).
bool isFlagMessPTSDecided(std::int32_t flag);

// a before b (or equal, with useEqual) for 4-bit counters that wrap from 15 to
// 0; with onlyEqual only equality counts.
bool isHexaLessOrEqual(std::uint8_t a, std::uint8_t b, bool useEqual, bool onlyEqual);

// One digit of a two-digit hexadecimal text: the first (wantLow NO) or second.
// "A" to "F" give 10 to 15, a decimal digit its value, anything else 0; a text
// that is not two characters long gives 255.
std::uint8_t decimalFromTwoDigitHexaString(const QString& text, bool wantLow);

// The letter of a picture-type text ('X' for an empty text).
QChar pictureTypeLetter(const QString& text);

enum class MergeMove {
    TakeB,       // the oldest queued B picture to the holding pixel buffer queue
    TakeTop,     // the stack's top
    TakeBottom,  // the stack's bottom
};

// useAllBQueuePStack as moves, for n queued B pictures and m stacked reference
// pictures with their texts (queue oldest first, stack bottom first). Texts may
// be missing (the arrays were absent when a picture arrived): a missing text
// reads as digits 255. Leaves nothing planned when it does not apply.
std::vector<MergeMove> useAllBQueuePStackPlan(int n, int m, const QStringList& queueTexts,
                                              const QStringList& stackTexts);
