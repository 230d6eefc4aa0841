// Colour values of caption markup: "color=" values of font tags, the named
// colour table and the default caption colour.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace captions {

// The colour of caption text without colour markup: white, or a pale yellow
// when the user chose the alternative default colour.
QColor defaultColor(bool isDefaultColor);

// A "color=" value as written (quotes and all), or nothing: "#RRGGBB", a
// colour name, or bare hexadecimal; anything else is the default colour.
QColor computeColor(const std::optional<QString>& value, bool isDefaultColor);

// One two-digit hexadecimal component, 0 to 255; a character that is not a
// hexadecimal digit counts 15. Text shorter than two characters reads as 0.
float computeHexa(QStringView text);

// The "#RRGGBB" value of a lower-case colour name, or nothing.
std::optional<QLatin1StringView> namedColorValue(QStringView lowerCaseName);

}  // namespace captions
