// The application delegate: it only keeps the main window.
#pragma once

class QWidget;

class ZembrixAppDelegate {
public:
    QWidget* window = nullptr;
    void applicationDidFinishLaunching() {}
};
