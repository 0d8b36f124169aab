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

// Pressed pictures on the button sheet that several screens share: OK and the
// two arrow buttons.
inline constexpr Rect kPressedOk{160, 40, 64, 26};
inline constexpr Rect kPressedArrowBack{88, 88, 22, 19};
inline constexpr Rect kPressedArrowForward{110, 88, 22, 19};

// A press on a control painted on a backdrop: its pressed picture shows on the
// window for six frames, then the screen's own picture comes back and `then`
// runs (unless the animation was cancelled). Without a sheet the pressed picture
// is the control's own one, darker and moved in by a pixel.
void AnimatePress(Compositor& screen, const Rect& where, Surface* sheet, const Rect& pressed,
                  std::function<void()> then = nullptr);

// The left wing of the common area: the keyboard image, the voice speed, the
// switches and the instruments. Its controls work on every screen, so every
// screen shows it as it is.
// Two rectangles that keep clear of the heroine's window.
inline constexpr Rect kCommonLeftWing[2] = {{30, 14, 162, 106}, {30, 120, 150, 66}};
// The nine rows of the stage list.
inline constexpr Rect kStageListArea{620, 49, 123, 135};

// Fills BackBuffer with a screen's backdrop around the left wing as BackBuffer
// shows it now.
void ShowBackdrop(Compositor& screen, const Surface& backdrop);

// The typing screen comes back from CleanScreen: the common area as it is now
// goes there first.
void KeepCommonArea(Compositor& screen);

// The middle column of the help screen and the reaction editor, and the
// buttons both have in the same place.
inline constexpr Rect kHelpColumn{238, 4, 322, 558};
inline constexpr Rect kHelpOk{674, 230, 64, 26};
inline constexpr Rect kHelpArrows{640, 449, 44, 19};
inline constexpr Rect kHelpVoiceTest{619, 471, 86, 11};
// The frame those two screens share: the weak-point backdrop around the common
// left wing with the weak-point screen's own pieces blanked (the panels keep
// their rims, the stage list stays), the middle column cleared, OK and the two
// arrows cut from the backdrop and Voice test from the button sheet. Answers the
// panel colour.
Pixel DrawHelpFrame(Compositor& screen);

// One line of text in an installed font, centred in `box` and blended over
// what the surface holds there. Nothing is drawn when the font cannot render.
void DrawTextCentred(Platform& platform, const std::string& family, int pixelHeight,
                     std::string_view utf8, Surface& target, const Rect& box, Pixel colour);

// `value` as `digits` decimal digits with leading zeros (its last digits when longer).
std::string ZeroPadded(int64_t value, int digits);

}  // namespace quill
