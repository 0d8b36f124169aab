// The floating keyboard: a small stay-on-top window with a copy of the main
// window's keyboard image, kept next to the character being read or typed so
// the player need not look away from the text.
#pragma once

#include <vector>

#include "platform/Platform.h"
#include "render/Surface.h"
#include "render/WindowCanvas.h"

namespace quill {

class TQuillMainFm;

inline constexpr int kKeyFmWidth = 132;
inline constexpr int kKeyFmHeight = 31;
// Where the keyboard image sits in the picture.
inline constexpr int kKeyFmImageX = 13;
inline constexpr int kKeyFmImageY = 4;
// Where it parks beside the main window while no character is being typed.
inline constexpr int kKeyFmParkX = -7;
inline constexpr int kKeyFmParkY = 188;
// A press on the floating keyboard reaches the main window here, on its Key
// board control.
inline constexpr int kKeyFmPressX = 118;
inline constexpr int kKeyFmPressY = 32;

class TQuillKeyFm {
 public:
  explicit TQuillKeyFm(TQuillMainFm& fm);
  TQuillKeyFm(const TQuillKeyFm&) = delete;
  TQuillKeyFm& operator=(const TQuillKeyFm&) = delete;

  // The outline: a keyboard slanted at the lower left and the upper right.
  static std::vector<PlatformRect> WindowRegion();
  // Shape and picture; the platform window exists, hidden.
  void FormCreate();

  // Moves to (x, y) of the main window's client area and shows the main
  // window's keyboard image. A move to another line hides the window meanwhile.
  void PlaceFloatingKeyboard(int x, int y);
  // Moves with the main window (it is dragged or centred), shown or not.
  void MoveBy(int dx, int dy);

  bool Visible() const;
  void SetVisible(bool visible);
  // The Key board control.
  void Toggle() { SetVisible(!Visible()); }
  // Off the screen while something covers the main window (a hint, the history
  // window, the task bar); Restore gives back what the first Hide found.
  // Nested: only the last Restore shows it again.
  void Hide();
  void Restore();

  // Everything the window receives goes to the main window.
  void OnPlatformEvent(const PlatformEvent& event);
  void FormPaint();

  WindowCanvas Canvas{kKeyFmWidth, kKeyFmHeight};
  Surface Picture{kKeyFmWidth, kKeyFmHeight};

 private:
  TQuillMainFm& fm_;
  int hidden_ = 0;
  bool visibleBeforeHide_ = false;
};

}  // namespace quill
