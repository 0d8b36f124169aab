// The program: hand over to a running copy, or run the main window on SDL.
#include <cstdio>

#include "app/QuillMainU.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SingleInstance.h"

int main() {
  // Before any window or file: a second start only asks the first to come forward.
  quill::SingleInstance instance;
  if (instance.Acquire() == quill::SingleInstance::Result::HandedOver) return 0;

  quill::SdlPlatform platform;
  if (!platform.Init()) {
    std::fprintf(stderr, "quill: no display: %s\n", platform.InitError().c_str());
    return 1;
  }
  int code = 0;
  {
    quill::TQuillMainFm mainForm(platform);
    mainForm.FormCreate();
    code = quill::RunMessageLoop(platform, mainForm, &instance);
  }
  return code;
}
