// Width estimate of caption text in the interface font, used only to decide
// whether a long one-line caption is broken into lines.
//
// The estimate does not depend on the fonts installed or on a running GUI: it
// uses the advance widths of Helvetica (the caption font's default family) at
// the interface's regular control size, so the command-line companion and the
// player break captions alike on every machine.
#pragma once

#include <QStringView>

namespace captions {

// Width in points of text set in the interface font.
using TextWidthMeasure = double (*)(QStringView text);

double interfaceFontTextWidth(QStringView text);

}  // namespace captions
