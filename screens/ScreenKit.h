// Pieces shared by the screens that draw on a backdrop of their own (score,
// weak point): the press animation of their buttons, the typing screen's
// picture kept while they cover it, text in the desktop's font.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "render/Compositor.h"
#include "render/Surface.h"

namespace quill {

class Platform;

// Pattern groups of the screens' own animations, so that leaving a screen or
// redrawing part of it stops exactly those.
inline constexpr int kScoreMarkerGroup = 2;  // the blinking points of the score graphs
inline constexpr int kScoreNewGroup = 3;     // the NEW label

// A press on a control painted on a backdrop: its pressed picture shows on the
// window for six frames, then the screen's own picture comes back and `then`
// runs (unless the animation was cancelled). Without a sheet the pressed picture
// is the control's own one, darker and moved in by a pixel.
void AnimatePress(Compositor& screen, const Rect& where, Surface* sheet, const Rect& pressed,
                  std::function<void()> then = nullptr);

// The typing screen draws its instruments, switches and stage list into
// BackBuffer only; before another screen covers them they become part of
// CleanScreen, so that the way back shows them as they were.
void KeepTypingPicture(Compositor& screen);

// One line of text in an installed font, centred in `box` and blended over
// what the surface holds there. Nothing is drawn when the font cannot render.
void DrawTextCentred(Platform& platform, const std::string& family, int pixelHeight,
                     std::string_view utf8, Surface& target, const Rect& box, Pixel colour);

// `value` as `digits` decimal digits with leading zeros (its last digits when longer).
std::string ZeroPadded(int64_t value, int digits);

}  // namespace quill
