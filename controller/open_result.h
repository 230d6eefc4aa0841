// Reading the engine's open result: success, and the text the open-failure
// alert shows for each failure code; what the inspector's decoder label says
// after a load.
#pragma once

#include <QString>

// The result the controller uses when opening threw.
inline constexpr char kOpenExceptionResult[] = "-3000";

bool isOpenSuccess(const QString& result);

// The informative text of the open-failure alert, before localization: a
// localization key for the codes that have one, else the literal text.
struct OpenFailureText {
    QString localizationKey;  // empty when `literal` is the text
    QString literal;
};
OpenFailureText openFailureText(const QString& result);

// The text itself: the key localized, or the literal.
QString openFailureInformativeText(const QString& result);

// The decoder mark of the inspector after a successful open.
struct DecoderMarkInputs {
    bool accelerationRequested = false;  // what was passed to setIsUseH264Acc
    bool isMacSupportH264Acc = false;
    bool isFFMode = false;
    int pixelFormatMode = 0;
    bool is10bitMode = false;
};
QString h264LabelText(const DecoderMarkInputs& inputs);
