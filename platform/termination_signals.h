// Turns SIGTERM, SIGINT and SIGHUP into an orderly quit of the Qt event loop,
// so that a desktop log-out or `kill` runs the same shut-down as the Quit menu.
#pragma once

// Installs the handlers; call once, after the QCoreApplication exists.
void quitOnTerminationSignals();
