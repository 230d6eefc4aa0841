// Building the preferences window's contents inside pWindow (once, at start-up).
#pragma once

class AppController;

namespace preferences {

void build(AppController& c);

}  // namespace preferences
