// The time text every label and on-screen message of the player uses.
#pragma once

#include <QString>

// Whole seconds as "HH:MM:SS"; hours grow past two digits ("100:00:00") and
// never wrap. Fractions are truncated, negative times read as 0.
QString representHMSfromSEC(double seconds);
