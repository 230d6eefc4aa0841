// The key overlay (? or F1): every command of the main menu that has a key,
// with its keys, over the picture, in the menu's order. A click or the key
// again puts it away. Built from the menu each time it opens, so it never
// disagrees with the menu. Main thread only.
#pragma once

#include <QWidget>

class QMenu;

class ShortcutOverlay : public QWidget {
    Q_OBJECT
public:
    // parent: the view it covers and follows in size.
    ShortcutOverlay(QMenu* menu, QWidget* parent);

    void toggle();
    // "Title<TAB>keys" per row, as shown (the tests read them).
    QStringList rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void collectRows(const QMenu* menu);

    QMenu* menu_;
    QStringList rows_;
};
