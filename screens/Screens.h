// Every screen of the main window, registered in one place.
#pragma once

namespace quill {

class TQuillMainFm;

// Creates the screens and registers them with the window; the typing screen first.
void RegisterScreens(TQuillMainFm& fm);

}  // namespace quill
