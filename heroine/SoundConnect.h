// The main window's sound: one Sound object per main window, created and wired
// into the window's seams (question voice per frame, music restart, voice speed
// controls, the music switch) by ConnectSound.
#pragma once

#include "heroine/Sound.h"

namespace quill {

class TQuillMainFm;

// Creates the window's sound object (replacing an earlier one) and connects it.
// Call once the instruments exist and the settings are loaded: it draws the
// loaded voice speed and makes piece 1 the current music.
Sound& ConnectSound(TQuillMainFm& fm);
// The window's sound object, or nullptr before ConnectSound.
Sound* SoundOf(const TQuillMainFm& fm);
// Releases it and empties the seams it filled (after the window's pattern
// objects are gone, which may still call it).
void DisconnectSound(TQuillMainFm& fm);

}  // namespace quill
