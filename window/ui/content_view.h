// The main window's content: the picture at the bottom, the layer tree over
// it, the drag view over both (drops and gestures), the title bar along the top
// and the control bar along the bottom. It only keeps those in place.
#pragma once

#include <QWidget>

class ContentView : public QWidget {
    Q_OBJECT
public:
    explicit ContentView(QWidget* parent);

    // Views stretched over the whole content, bottom first.
    void setFullViews(QList<QWidget*> views) { fullViews_ = std::move(views); }
    void setTitleBarView(QWidget* view) { titleBar_ = view; }
    void setControlBarView(QWidget* view) { controlBar_ = view; }
    void relayout();

signals:
    void resized(QSize size);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> fullViews_;
    QWidget* titleBar_ = nullptr;
    QWidget* controlBar_ = nullptr;
};
