// Connecting native mode's picture, the inspector and the preferences window
// to the controller, once at start-up.
#include "app/ui/app_controller.h"

#include "window/ui/content_view.h"
#include "platform/ui/layer_view.h"
#include "controller/ui/inspector.h"
#include "controller/ui/native_video_view.h"
#include "platform/ui/command_table.h"

#include <QAction>

namespace {

// The native picture covers the content view, over the engine's picture and
// under the layer tree and the bars.
void installPlayerView(AppController& c) {
    c.playerView = new NativeVideoView(c.contentView);
    c.playerView->setGeometry(c.contentView->rect());
    c.playerView->hide();
    if (c.layerView) c.playerView->stackUnder(c.layerView);
    if (auto* content = qobject_cast<ContentView*>(c.contentView))
        QObject::connect(content, &ContentView::resized, c.playerView,
                         [view = c.playerView](QSize size) { view->setGeometry(QRect(QPoint(0, 0), size)); });
}

void connectMenuItem(AppController& c, const char* name, void (AppController::*handler)(QAction*)) {
    c.commands().setHandler(QString::fromLatin1(name), [&c, handler](QAction* item) { (c.*handler)(item); });
}

void observeClose(AppController& c, QWidget* window, void (AppController::*handler)(const Notification&)) {
    NotificationCenter::defaultCenter().addObserver(&c, QStringLiteral("NSWindowWillCloseNotification"), window,
                                                    [&c, handler](const Notification& note) { (c.*handler)(note); });
}

}  // namespace

void AppController::installNativeInspectorPreferences() {
    if (inspector().isBuilt()) return;  // once per controller
    installPlayerView(*this);
    inspector().build(decodingLabel, h264Label);
    installPreferences();
    connectMenuItem(*this, "showPlaylistMenuItem", &AppController::clickShowPlaylistMenu);
    observeClose(*this, listWindow, &AppController::willClosePlaylist);
}
