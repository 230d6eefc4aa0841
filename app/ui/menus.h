// The player's commands. A borderless window has no menu bar of its own, so
// every command lives in one menu that the title bar's menu button and the
// keyboard reach; the actions are also added to the main window so that their
// shortcuts work while the menu is closed.
//
// Each item is created disabled and named as the controller calls it
// ("forwardMenuItem"); a concern connects its handler with connect(), which
// enables the item unless a control group (loading, captions, view) decides
// its state.
#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

class MenuSet {
public:
    explicit MenuSet(QWidget* window);
    ~MenuSet();

    QMenu* menu() const { return menu_; }
    QAction* action(const QString& name) const;

    // Runs handler when the item is chosen (sender: the action).
    void connect(const QString& name, std::function<void(QAction*)> handler);

private:
    // shortcut: one key sequence, or several separated by "; ".
    QAction* add(QMenu* menu, const QString& name, const QString& title, const QString& shortcut = {},
                 bool checkable = false, bool inControlGroup = false);
    void buildFileMenu();
    void buildPlaybackMenu();
    void buildCaptionMenu();
    void buildViewMenu();
    void buildWindowMenu();

    QWidget* window_;
    QMenu* menu_;
    QHash<QString, QAction*> actions_;
    QHash<QString, bool> inControlGroup_;
};
