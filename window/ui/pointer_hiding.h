// Hiding the pointer until the user moves it, as a player does over a picture
// in full screen or after the pointer has rested. Main thread only.
#pragma once

// Hides the pointer over every window of the application; the first pointer
// move shows it again. Calling it while hidden changes nothing.
void hidePointerUntilMoved();
bool isPointerHiddenUntilMoved();
