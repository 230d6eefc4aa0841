// The captions' members that other concerns still call on the controller.
#include "app/ui/app_controller.h"

#include "subtitles/ui/caption_controller.h"

// The pointer is not checked, so none of the members below may be called before the component has
// been made and stored.
CaptionController& AppController::captions() const { return *captionController_; }

// Hands out a reference to a shared pointer, not a share of its own. A caller that needs the
// subtitle to stay alive across a change of caption files should take a copy.
const std::shared_ptr<MySubtitle>& AppController::iSubtitle() const { return captions().iSubtitle(); }
bool AppController::isCaptionON() const { return captions().isCaptionON(); }
void AppController::setIsCaptionON(bool shown) { captions().setIsCaptionON(shown); }
void AppController::stopCaptionTimer() { captions().stopCaptionTimer(); }
void AppController::setFrameSizeToCaption(QSizeF size) { captions().setFrameSizeToCaption(size); }
void AppController::removeAllTextLayer() { captions().removeAllTextLayer(); }
void AppController::loadCaptionFiles(const QUrl& movieURL) { captions().loadCaptionFiles(movieURL); }
void AppController::abandonCaptionFiles() { captions().abandonCaptionFiles(); }
bool AppController::isLoadingCaptionFiles() const { return captions().isLoadingCaptionFiles(); }
void AppController::changeAndApplyTextEncoding() { captions().changeAndApplyTextEncoding(); }
void AppController::displayCaptionLists() { captions().displayCaptionLists(); }
void AppController::removeCaptionLists() { captions().removeCaptionLists(); }
void AppController::clickChangeTextEncoding(QAction* sender) { captions().clickChangeTextEncoding(sender); }
// Also the slot for the preferences' captionControlsShown signal, so the caption component must
// exist by the time that signal is sent.
void AppController::refreshCaptionValuesInPrefernces() { captions().refreshCaptionValuesInPrefernces(); }
