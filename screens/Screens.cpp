/*
 * Builds one object for each screen of the main window, passes it the window it works on, and
 * hands its ownership to that window through RegisterScreen, in the order the calls are written.
 */
#include "screens/Screens.h"

#include <memory>

#include "app/QuillMainU.h"
#include "screens/score/ScoreScreen.h"
#include "screens/editor/EditorScreen.h"
#include "screens/tea/TeaScreen.h"
#include "screens/help/HelpScreen.h"
#include "screens/typing/TypingScreen.h"
#include "screens/weak/WeakScreen.h"

namespace quill {

void RegisterScreens(TQuillMainFm& fm) {
  fm.RegisterScreen(std::make_unique<TypingScreen>(fm));
  fm.RegisterScreen(std::make_unique<ScoreScreen>(fm));
  fm.RegisterScreen(std::make_unique<WeakScreen>(fm));
  fm.RegisterScreen(std::make_unique<TEditorScreen>(fm));
  fm.RegisterScreen(std::make_unique<TTeaScreen>(fm));
  fm.RegisterScreen(std::make_unique<HelpScreen>(fm));
}

}  // namespace quill
