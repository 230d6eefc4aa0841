/*
 * Pushes a blank override cursor and watches the application's events until a mouse move takes
 * both away; one function-local object keeps the state, so hiding and asking see the same flag.
 */
#include "window/ui/pointer_hiding.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

namespace {

class PointerRevealer : public QObject {
public:
    static PointerRevealer& instance() {
        static PointerRevealer revealer;
        return revealer;
    }

    void hide() {
        // Qt stacks override cursors, and the filter restores one: a second push would leave the
        // pointer blank after the move.
        if (hidden_) {
            return;
        }
        hidden_ = true;
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool hidden() const { return hidden_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (hidden_ && event->type() == QEvent::MouseMove) {
            hidden_ = false;
            QCoreApplication::instance()->removeEventFilter(this);
            QGuiApplication::restoreOverrideCursor();
        }
        return false;
    }

private:
    bool hidden_ = false;
};

}  // namespace

void hidePointerUntilMoved() {
    PointerRevealer::instance().hide();
}

bool isPointerHiddenUntilMoved() {
    return PointerRevealer::instance().hidden();
}
