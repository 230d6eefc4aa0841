// The inspector joined to the rest of the player: the engine and the native
// player it describes, the current entry that keeps the chosen sound row,
// and the menu item that opens it.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/display_name.h"
#include "controller/ui/inspector.h"
#include "engine/my_caopengl_layer.h"
#include "platform/ui/command_table.h"
#include "playlist/playlist_model.h"

#include <mutex>
#include <utility>

// Fills the callbacks through which the inspector reaches the player, then builds it. The lambdas
// look their targets up when called, so a replaced engine, player or entry is seen without wiring
// again. They capture this, so the controller must outlive their use.
void AppController::createInspector() {
    Inspector::Needs needs;
    needs.engine = [this] { return myGLLayer.get(); };
    needs.nativePlayer = [this] { return player.get(); };
    needs.isFFDecodingMode = [] { return currentDecodingMode() == kFFDecodingMode; };
    // Unlike the engine callback, which can hand out null, this one dereferences myGLLayer, so the
    // layer must exist. The lock covers only the reading; the rate may change once it is released.
    needs.isEnginePlaying = [this] {
        std::lock_guard movie(movieMutex);
        return myGLLayer->rate() != 0.0;
    };
    needs.storedAudioRow = [this] { return currentEntry().reOpenAudioIdx; };
    // The row goes to whichever entry is current at the time of the call, not to the one that was
    // current at wiring.
    needs.storeAudioRow = [this](int row) { currentEntry().reOpenAudioIdx = row; };
    needs.languageTables = [this] { return iso639Tables.get(); };
    needs.displayName = realFileNameStringWhetherBDMV;
    needs.isTerminating = [this] { return isWillTerminateNotified; };
    needs.setCommandHandler = [this](const QString& name, std::function<void(QAction*)> handler) {
        commands().setHandler(name, std::move(handler));
    };
    needs.menuAction = [this](const QString& name) { return menuAction(name); };
    // needs is moved away here, so every callback has to be set above. iWindow is dereferenced and
    // must already exist.
    inspector_ = std::make_unique<Inspector>(*iWindow, std::move(needs));
    connect(inspector_.get(), &Inspector::videoFormatDisplayed, this, [this] { isProcessVideoFormat = true; });
    // The handler asks for inspector() when the window closes instead of holding a pointer taken
    // now.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("NSWindowWillCloseNotification"), iWindow,
                                                    [this](const Notification&) { inspector().willCloseInspector(); });
}
