// The inspector's fixed contents and the geometry every part of it shares:
// a dark panel of 366 points, the name line on top, the format lines below
// it, then the sound list and (from the captions concern) the caption list,
// which grow the window downwards.
#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace inspector {

inline constexpr int kWidth = 366;
// The content height after a load, before the sound list grows it.
inline constexpr int kCollapsedHeight = 125;
// Heading column and value column of every line.
inline constexpr int kHeadingX = 3;
inline constexpr int kRowHeight = 14;

// Whether the interface language is English, whose headings are wider.
bool isEnglishInterface();
int headingWidth();
int valueX();
int valueWidth();

// The system font at the small control size, as every line but the name uses.
QFont smallControlFont();
// A line of the inspector: white text of the small font, at a rectangle of
// the content given from its top-left.
QLabel* makeLine(QWidget* parent, const QString& text, int x, int top, int width, Qt::Alignment alignment);
// A heading of the left column ("Audio:", "Captions:"), right-aligned, in grey.
QLabel* makeHeading(QWidget* parent, const QString& text, int top);

}  // namespace inspector
