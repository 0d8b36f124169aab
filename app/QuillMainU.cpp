#include "app/QuillMainU.h"

namespace quill {

TQuillMainFm::TQuillMainFm(Platform& platform) : platform_(platform) {}

TQuillMainFm::~TQuillMainFm() = default;

void TQuillMainFm::FormCreate() {
  platform_.CreateWindow(WindowId::Main, 798, 567, false, "TypingFennika");
  BackBuffer = Surface(798, 567);
  MainFront = Surface(798, 567);
  platform_.ShowWindow(WindowId::Main, true);
  platform_.SetTimerRunning(true);
}

void TQuillMainFm::FormDestroy() {
  if (closed_) return;
  ShuttingDown = true;
  platform_.StopSound();
  closed_ = true;
  platform_.Quit();
}

void TQuillMainFm::OnPlatformEvent(const PlatformEvent& event) {
  if (event.Kind == PlatformEvent::Type::Close && event.Window == WindowId::Main) FormDestroy();
}

}  // namespace quill
