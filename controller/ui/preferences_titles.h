// The font-name button's title: the font's name in that font, cut to the
// button's room with "..." when it is too wide.
//
// Thread: main thread (font look-ups need the GUI application).
#pragma once

#include <QFont>
#include <QString>
#include <functional>

// The name of a font as the user knows it: its family and, when it is not
// the regular face, its style ("Helvetica Bold").
QString displayNameOfFont(const QFont& font);

// While wider than 170 points: the first k characters of the name and "...",
// k starting at the name's length minus 4 and falling by one each time.
QString fontButtonTitle(const QString& name, const std::function<double(const QString&)>& widthOf);
