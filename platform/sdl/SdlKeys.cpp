/*
 * Translates SDL key positions to virtual-key codes and back, and SDL modifier masks to the
 * program's shift bits. Both key directions read one array, filled on first use from a few
 * contiguous ranges and a table of the remaining keys, so they cannot disagree. The forward lookup
 * is a single index; the reverse scans the array, because several positions may share one code.
 * The array never changes once built, so the functions can be called in any order.
 */
#include "platform/sdl/SdlKeys.h"

#include <array>
#include <utility>

#include "platform/Platform.h"
#include "platform/VirtualKeys.h"

namespace quill {
namespace {

// The scancode is used as an array index unchecked, so it must lie below SDL_NUM_SCANCODES. Rows
// may share a Vk, but if a scancode appeared twice the later row would win.
struct KeyEntry {
  SDL_Scancode Scancode;
  int Vk;
};

// Letters and digits follow from their ranges; this table holds the rest.
// The JIS symbol keys sit where a US keyboard has other symbols, so the SDL
// names below are positions, not the characters printed on the keys.
constexpr KeyEntry kKeyTable[] = {
    {SDL_SCANCODE_RETURN, vk::kReturn},
    {SDL_SCANCODE_ESCAPE, vk::kEscape},
    {SDL_SCANCODE_BACKSPACE, vk::kBack},
    {SDL_SCANCODE_TAB, vk::kTab},
    {SDL_SCANCODE_SPACE, vk::kSpace},
    {SDL_SCANCODE_MINUS, vk::kOemMinus},             // ー =
    {SDL_SCANCODE_EQUALS, vk::kOem7},                // ＾ ～
    {SDL_SCANCODE_INTERNATIONAL3, vk::kOem5},        // ￥ ｜ (top row)
    {SDL_SCANCODE_LEFTBRACKET, vk::kOem3},           // ＠ ‘
    {SDL_SCANCODE_RIGHTBRACKET, vk::kOem4},          // 「 ｛
    {SDL_SCANCODE_SEMICOLON, vk::kOemPlus},          // ； ＋
    {SDL_SCANCODE_APOSTROPHE, vk::kOem1},            // ： ＊
    {SDL_SCANCODE_BACKSLASH, vk::kOem6},             // 」 ｝
    {SDL_SCANCODE_NONUSHASH, vk::kOem6},             // the same key on some keyboards
    {SDL_SCANCODE_COMMA, vk::kOemComma},             // 、 ＜
    {SDL_SCANCODE_PERIOD, vk::kOemPeriod},           // 。 ＞
    {SDL_SCANCODE_SLASH, vk::kOem2},                 // ・ ？
    {SDL_SCANCODE_INTERNATIONAL1, vk::kOem102},      // 円 ＿ (bottom row, ro)
    {SDL_SCANCODE_NONUSBACKSLASH, vk::kOem102},      // the 102nd key of ISO boards
    {SDL_SCANCODE_GRAVE, 0xF3},                      // 半角/全角
    {SDL_SCANCODE_INTERNATIONAL2, vk::kKana},        // カタカナ/ひらがな
    {SDL_SCANCODE_INTERNATIONAL4, vk::kConvert},     // 変換
    {SDL_SCANCODE_INTERNATIONAL5, vk::kNonConvert},  // 無変換
    {SDL_SCANCODE_CAPSLOCK, vk::kCapital},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_PAUSE, vk::kPause},
    {SDL_SCANCODE_INSERT, vk::kInsert},
    {SDL_SCANCODE_HOME, vk::kHome},
    {SDL_SCANCODE_PAGEUP, vk::kPrior},
    {SDL_SCANCODE_DELETE, vk::kDelete},
    {SDL_SCANCODE_END, vk::kEnd},
    {SDL_SCANCODE_PAGEDOWN, vk::kNext},
    {SDL_SCANCODE_RIGHT, vk::kRight},
    {SDL_SCANCODE_LEFT, vk::kLeft},
    {SDL_SCANCODE_DOWN, vk::kDown},
    {SDL_SCANCODE_UP, vk::kUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    {SDL_SCANCODE_KP_DIVIDE, vk::kDivide},
    {SDL_SCANCODE_KP_MULTIPLY, vk::kMultiply},
    {SDL_SCANCODE_KP_MINUS, vk::kSubtract},
    {SDL_SCANCODE_KP_PLUS, vk::kAdd},
    {SDL_SCANCODE_KP_ENTER, vk::kReturn},
    {SDL_SCANCODE_KP_PERIOD, vk::kDecimal},
    {SDL_SCANCODE_KP_COMMA, vk::kSeparator},
    {SDL_SCANCODE_KP_0, vk::kNumpad0},
    {SDL_SCANCODE_LCTRL, vk::kControl},
    {SDL_SCANCODE_RCTRL, vk::kControl},
    {SDL_SCANCODE_LSHIFT, vk::kShift},
    {SDL_SCANCODE_RSHIFT, vk::kShift},
    {SDL_SCANCODE_LALT, vk::kMenu},
    {SDL_SCANCODE_RALT, vk::kMenu},
    {SDL_SCANCODE_LGUI, 0x5B},
    {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D},
};

// The whole scancode space resolved once.
const std::array<int, SDL_NUM_SCANCODES>& VkTable() {
  static const std::array<int, SDL_NUM_SCANCODES> table = [] {
    // Zero-filled, so a position that nothing below assigns reads as 0, the value for no key.
    std::array<int, SDL_NUM_SCANCODES> t{};
    // Virtual-key codes of letters equal their ASCII capitals: i = 2 stores 'C' at SDL_SCANCODE_C.
    for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = 'A' + i;
    // SDL places 0 after 9, so this run covers 1 to 9 and the zero is set separately.
    for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = '1' + i;
    t[SDL_SCANCODE_0] = '0';
    // The keypad has the same order: i = 4 stores kNumpad0 + 5 at SDL_SCANCODE_KP_5, while KP_0
    // comes from the table.
    for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_KP_1 + i] = vk::kNumpad0 + 1 + i;
    // Stops at F12 because SDL's F13 does not follow it directly.
    for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F1 + i] = vk::kF1 + i;
    for (const KeyEntry& e : kKeyTable) t[e.Scancode] = e.Vk;
    return t;
  }();
  return table;
}

}  // namespace

int VkOfScancode(SDL_Scancode scancode) {
  // Keeps the index inside the array.
  if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return 0;
  return VkTable()[scancode];
}

std::vector<SDL_Scancode> ScancodesOfVk(int vk) {
  std::vector<SDL_Scancode> out;
  // Without this, 0 would match every unassigned position.
  if (vk == 0) return out;
  const auto& table = VkTable();
  // Yields positions in ascending order; vk::kReturn gives the main Return key, then keypad Enter.
  for (int s = 1; s < SDL_NUM_SCANCODES; ++s)
    if (table[s] == vk) out.push_back(static_cast<SDL_Scancode>(s));
  return out;
}

uint32_t ShiftOfKeymod(uint16_t mod) {
  uint32_t shift = 0;
  // Each KMOD mask covers the left and right key, so either one sets the bit. Left Shift with
  // right Ctrl gives kShift | kCtrl; lock and GUI bits are dropped.
  if (mod & KMOD_SHIFT) shift |= kShift;
  if (mod & KMOD_CTRL) shift |= kCtrl;
  if (mod & KMOD_ALT) shift |= kAlt;
  return shift;
}

}  // namespace quill
