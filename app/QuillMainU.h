// The main window object: owns every surface, list and screen field of the program.
#pragma once

#include "platform/Platform.h"
#include "render/Surface.h"

namespace quill {

class TQuillMainFm : public PlatformEventSink {
 public:
  explicit TQuillMainFm(Platform& platform);
  ~TQuillMainFm() override;
  TQuillMainFm(const TQuillMainFm&) = delete;
  TQuillMainFm& operator=(const TQuillMainFm&) = delete;

  // Builds the whole start-up state and shows the main window.
  void FormCreate();
  // Runs once when the main window closes: stops sound, saves, ends the loop.
  void FormDestroy();
  // Every platform event of the four windows comes in here.
  void OnPlatformEvent(const PlatformEvent& event) override;
  // The destruction handler has run; the message loop must end.
  bool Closed() const { return closed_; }

  Platform& Plat() { return platform_; }

  Surface BackBuffer;
  Surface MainFront;  // what the main window shows
  bool ShuttingDown = false;

 private:
  Platform& platform_;
  bool closed_ = false;
};

}  // namespace quill
