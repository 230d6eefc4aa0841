// The open panel as Open… and Open Folder… show it: a sheet over the main
// window that takes folders as well as files.
#include "app/ui/app_controller.h"
#include "controller/ui/inspector.h"

#include "controller/ui/preferences.h"

#include "window/ui/my_window.h"
#include "platform/defaults.h"
#include "platform/localized.h"
#include "platform/main_thread.h"
#include "playlist/media_extensions.h"
#include "playlist/ui/open_commands.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/where_folder.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

namespace {

QString openPanelFilter() {
    QStringList patterns;
    for (const QString& extension : videoExtensions() + captionExtensions()) patterns.append(QStringLiteral("*.") + extension);
    return QObject::tr("Videos and captions (%1)").arg(patterns.join(u' '));
}

// The file panel takes a chosen folder as the choice instead of stepping into
// it, so that Open… opens folders as well as files; double-clicking a folder
// still steps into it.
class OpenPanel : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override {
        const QStringList chosen = selectedFiles();
        const bool onlyFolders = !chosen.isEmpty() && std::all_of(chosen.cbegin(), chosen.cend(), [](const QString& path) {
            return QFileInfo(path).isDir();
        });
        if (fileMode() == QFileDialog::ExistingFiles && onlyFolders && !isCurrentFolder(chosen)) {
            done(QDialog::Accepted);
            return;
        }
        QFileDialog::accept();
    }

private:
    // Open with nothing chosen names the folder shown; that one is not a choice.
    bool isCurrentFolder(const QStringList& chosen) const {
        return chosen.size() == 1 && QFileInfo(chosen.first()) == QFileInfo(directory().absolutePath());
    }
};

struct HiddenWindows {
    bool inspector = false;
    bool playlist = false;
    bool preferences = false;
};

}  // namespace

// The auxiliary windows come back as they were, with their menu titles and
// stored open state.
static void showAgain(AppController& c, QWidget* window, const char* menuItem, const char* title,
                      const char* settingKey, bool& openFlag) {
    window->show();
    if (QAction* item = c.menuAction(QString::fromLatin1(menuItem))) item->setText(localized(QString::fromLatin1(title)));
    openFlag = true;
    Defaults::standard().setObject(true, QString::fromLatin1(settingKey));
}

// The open panel as a sheet over the main window: the auxiliary windows step
// aside and the keys that would move the movie rest until it closes. A folder
// panel chooses one folder; the file panel any number of videos and captions.
// Both start in the where folder when one is chosen; the file panel also takes
// folders.
static void runOpenPanel(AppController& c, QFileDialog::FileMode mode, const QString& title) {
    QAction* forward = c.menuAction(QStringLiteral("forwardMenuItem"));
    QAction* backward = c.menuAction(QStringLiteral("backwardMenuItem"));
    const bool forwardWasEnabled = forward && forward->isEnabled();
    for (const char* name : {"volumeUpMenuItem", "volumeDownMenuItem", "forwardMenuItem", "backwardMenuItem"})
        if (QAction* item = c.menuAction(QString::fromLatin1(name))) item->setEnabled(false);

    const Defaults& store = Defaults::standard();
    const HiddenWindows hidden{store.boolForKey(QStringLiteral("IsShowInspector")) && c.iWindow,
                               store.boolForKey(QStringLiteral("IsShowPlaylist")) && c.listWindow,
                               c.preferences().isPreferencesOpened()};
    if (hidden.inspector) c.iWindow->hide();
    if (hidden.playlist) c.listWindow->hide();
    if (hidden.preferences) c.preferences().window()->hide();

    auto* panel = new OpenPanel(c.showWindow, title);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(mode);
    if (mode == QFileDialog::Directory) panel->setOption(QFileDialog::ShowDirsOnly);
    else panel->setNameFilter(openPanelFilter());
    if (const WhereFolder& where = c.playlist()->whereFolder(); where.whereURL) panel->setDirectory(where.whereURL->toLocalFile());
    panel->setWindowModality(Qt::WindowModal);  // a sheet over the main window
    QObject::connect(panel, &QFileDialog::finished, &c, [=, &c](int result) {
        for (const char* name : {"volumeUpMenuItem", "volumeDownMenuItem"})
            if (QAction* item = c.menuAction(QString::fromLatin1(name))) item->setEnabled(true);
        if (forward) forward->setEnabled(forwardWasEnabled);
        if (backward) backward->setEnabled(forwardWasEnabled);
        if (result == QDialog::Accepted) {
            const QList<QUrl> urls = panel->selectedUrls();
            performOnNextTurn([&c, urls] { c.playlist()->openPanelOK(urls); });
        }
        if (hidden.inspector)
            c.inspector().showInspector();
        if (hidden.playlist)
            showAgain(c, c.listWindow, "showPlaylistMenuItem", "HIDE_PLAYLIST", "IsShowPlaylist", c.isPlaylistOpened);
        if (hidden.preferences) {
            c.preferences().window()->show();
            c.preferences().setPreferencesOpened(true);
        }
        if (!c.showWindow->isFullScreen()) c.showWindow->raise();
    });
    panel->open();
}

void AppController::openFile() { runOpenPanel(*this, QFileDialog::ExistingFiles, QObject::tr("Open")); }

void openFolderPanel(AppController& c) {
    runOpenPanel(c, QFileDialog::Directory, localized(QStringLiteral("OPENFOLDER")));
}
