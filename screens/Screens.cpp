#include "screens/Screens.h"

#include <memory>

#include "app/QuillMainU.h"
#include "screens/typing/TypingScreen.h"

namespace quill {

void RegisterScreens(TQuillMainFm& fm) {
  fm.RegisterScreen(std::make_unique<TypingScreen>(fm));
}

}  // namespace quill
