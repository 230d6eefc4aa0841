// Styled text: a string with attribute runs, what the caption and message
// layers draw. A run covers [start, start + length) in UTF-16 code units and
// sets any of: fill colour, stroke colour, stroke width (percent of the font
// size; negative means stroke and fill, positive stroke only), font.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>
#include <vector>

struct TextAttributes {
    std::optional<QColor> fillColor;
    std::optional<QColor> strokeColor;
    std::optional<double> strokeWidth;
    std::optional<QFont> font;
};

struct AttributeRun {
    int start = 0;
    int length = 0;
    TextAttributes attributes;
};

class StyledText {
public:
    StyledText() = default;
    explicit StyledText(QString text) : text_(std::move(text)) {}

    const QString& text() const { return text_; }
    int length() const { return static_cast<int>(text_.size()); }
    const std::vector<AttributeRun>& runs() const { return runs_; }

    void append(const QString& text, const TextAttributes& attributes = {});
    void append(const StyledText& other);
    // Later runs win where they overlap earlier ones (as "add attribute" does).
    void addAttributes(int start, int length, const TextAttributes& attributes);
    void reserveRuns(std::size_t count) { runs_.reserve(count); }
    // The attributes in force at one index (runs merged in order).
    TextAttributes attributesAt(int index) const;

private:
    QString text_;
    std::vector<AttributeRun> runs_;
};
