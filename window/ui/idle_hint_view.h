// What the empty window shows before anything plays: "Drop a video here", an
// Open button and the videos opened lately, so that a first start says what
// to do. It lies on the drag view, so a drop anywhere still opens the files
// and a drag of its background still moves the window. Main thread only.
#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QVBoxLayout;

class IdleHintView : public QWidget {
    Q_OBJECT
public:
    // parent: the view it covers and follows in size.
    explicit IdleHintView(QWidget* parent);

    // The recent videos offered under the Open button (newest first).
    void setRecentVideos(const QList<QUrl>& videos);

signals:
    void openRequested();
    void recentVideoChosen(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centrePanel();

    QWidget* panel_;
    QVBoxLayout* recentRows_;
};
