/*
 * Checks the translation of SDL key positions and modifier state into the program's own codes.
 * VkOfScancode turns a position into a virtual-key code, with 0 for no code, and ScancodesOfVk
 * leads from a code back to all positions that give it. One table of JIS keys serves two tests,
 * one reading every row and the other only the first twelve, so the order of its rows matters.
 * ShiftOfKeymod is tested separately with its own cases.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Platform.h"
#include "platform/VirtualKeys.h"
#include "platform/sdl/SdlKeys.h"

namespace quill {
namespace {

// One key position and the code expected for it; What only names the key in a failure message.
struct KeyCase {
  SDL_Scancode Scancode;
  int Vk;
  const char* What;
};

// The keys the program's tables name, by their place on a JIS keyboard.
const KeyCase kJisKeys[] = {
    {SDL_SCANCODE_MINUS, 0xBD, "ー ="},
    {SDL_SCANCODE_EQUALS, 0xDE, "＾ ～"},
    {SDL_SCANCODE_INTERNATIONAL3, 0xDC, "￥ ｜ top row"},
    {SDL_SCANCODE_LEFTBRACKET, 0xC0, "＠ ‘"},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDB, "「 ｛"},
    {SDL_SCANCODE_SEMICOLON, 0xBB, "； ＋"},
    {SDL_SCANCODE_APOSTROPHE, 0xBA, "： ＊"},
    {SDL_SCANCODE_BACKSLASH, 0xDD, "」 ｝"},
    {SDL_SCANCODE_COMMA, 0xBC, "、 ＜"},
    {SDL_SCANCODE_PERIOD, 0xBE, "。 ＞"},
    {SDL_SCANCODE_SLASH, 0xBF, "・ ？"},
    {SDL_SCANCODE_INTERNATIONAL1, 0xE2, "円 ＿ bottom row"},
    {SDL_SCANCODE_A, 'A', "A"},
    {SDL_SCANCODE_Q, 'Q', "Q"},
    {SDL_SCANCODE_Z, 'Z', "Z"},
    {SDL_SCANCODE_0, '0', "0 after 9 in scancode order"},
    {SDL_SCANCODE_1, '1', "1"},
    {SDL_SCANCODE_9, '9', "9"},
    {SDL_SCANCODE_KP_0, 0x60, "keypad 0 after keypad 9 in scancode order"},
    {SDL_SCANCODE_KP_1, 0x61, "keypad 1"},
    {SDL_SCANCODE_KP_9, 0x69, "keypad 9"},
    {SDL_SCANCODE_KP_PLUS, 0x6B, "keypad +"},
    {SDL_SCANCODE_KP_MINUS, 0x6D, "keypad -"},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A, "keypad *"},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, "keypad /"},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, "keypad ."},
    {SDL_SCANCODE_KP_ENTER, 0x0D, "keypad Enter is Enter"},
    {SDL_SCANCODE_RETURN, 0x0D, "Enter"},
    {SDL_SCANCODE_SPACE, 0x20, "space"},
    {SDL_SCANCODE_ESCAPE, 0x1B, "Escape"},
    {SDL_SCANCODE_BACKSPACE, 0x08, "BackSpace"},
    {SDL_SCANCODE_F1, 0x70, "F1"},
    {SDL_SCANCODE_F9, 0x78, "F9"},
    {SDL_SCANCODE_F12, 0x7B, "F12"},
    {SDL_SCANCODE_LEFT, 0x25, "left"},
    {SDL_SCANCODE_UP, 0x26, "up"},
    {SDL_SCANCODE_RIGHT, 0x27, "right"},
    {SDL_SCANCODE_DOWN, 0x28, "down"},
    {SDL_SCANCODE_PAGEUP, 0x21, "page up"},
    {SDL_SCANCODE_PAGEDOWN, 0x22, "page down"},
    {SDL_SCANCODE_LSHIFT, 0x10, "left Shift"},
    {SDL_SCANCODE_RSHIFT, 0x10, "right Shift"},
    {SDL_SCANCODE_LCTRL, 0x11, "left Ctrl"},
    {SDL_SCANCODE_RALT, 0x12, "right Alt"},
};

// SDL names scancodes by their place on a US keyboard, so the expected code follows what a JIS
// keyboard has there: the LEFTBRACKET position carries ＠ and must give 0xC0. Several positions may
// share a code, as both Enter keys do with 0x0D.
TEST(KeyMap, JisKeysGiveTheirVirtualKeyCodes) {
  for (const KeyCase& c : kJisKeys) EXPECT_EQ(VkOfScancode(c.Scancode), c.Vk) << c.What;
}

TEST(KeyMap, EveryLetterAndDigitKeyIsItsCharacter) {
  for (int i = 0; i < 26; ++i)
    EXPECT_EQ(VkOfScancode(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i)), 'A' + i);
  std::set<int> digits;
  // SDL places 0 after 9, so the loop runs from 1 up to 0. Simply counting on from '1' would give
  // ':' for the last key, which the set comparison would catch.
  for (int s = SDL_SCANCODE_1; s <= SDL_SCANCODE_0; ++s)
    digits.insert(VkOfScancode(static_cast<SDL_Scancode>(s)));
  EXPECT_EQ(digits, (std::set<int>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  std::set<int> keypad;
  for (int s = SDL_SCANCODE_KP_1; s <= SDL_SCANCODE_KP_0; ++s)
    keypad.insert(VkOfScancode(static_cast<SDL_Scancode>(s)));
  // Ten different values whose smallest is kNumpad0 and largest is kNumpad0 + 9 can only be the
  // ten codes in that range, so these three checks cover them all.
  EXPECT_EQ(keypad.size(), 10u);
  EXPECT_EQ(*keypad.begin(), vk::kNumpad0);
  EXPECT_EQ(*keypad.rbegin(), vk::kNumpad0 + 9);
}

TEST(KeyMap, TheTwelveSymbolKeysAreDistinct) {
  std::set<int> symbols;
  // Relies on the symbol keys being the first twelve rows of kJisKeys; a row inserted among them
  // would change what is tested. Two keys with the same code would make the set smaller than 12.
  for (int i = 0; i < 12; ++i) symbols.insert(VkOfScancode(kJisKeys[i].Scancode));
  EXPECT_EQ(symbols.size(), 12u);
}

TEST(KeyMap, KeysOutsideTheTableAndOutOfRangeGiveNothing) {
  EXPECT_EQ(VkOfScancode(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(VkOfScancode(SDL_SCANCODE_AC_BACK), 0);
  EXPECT_EQ(VkOfScancode(SDL_SCANCODE_MUTE), 0);
  // The last two values lie outside SDL's range, one negative and one just past the highest
  // scancode; they must give 0 like any unmapped key.
  EXPECT_EQ(VkOfScancode(static_cast<SDL_Scancode>(-3)), 0);
  EXPECT_EQ(VkOfScancode(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES)), 0);
}

TEST(KeyMap, HeldKeyLookupFindsEveryPositionOfACode) {
  // KeyHeld asks SDL's key state by position: each mapped position must be found again.
  for (int s = 1; s < SDL_NUM_SCANCODES; ++s) {
    const int vk = VkOfScancode(static_cast<SDL_Scancode>(s));
    // Unmapped positions have no way back: ScancodesOfVk(0) is expected to be empty, not a list of
    // all of them.
    if (vk == 0) continue;
    const std::vector<SDL_Scancode> back = ScancodesOfVk(vk);
    EXPECT_NE(std::find(back.begin(), back.end(), s), back.end()) << "scancode " << s;
  }
  // Vectors compare in order, so left Shift must come before right Shift, which is also their
  // scancode order.
  EXPECT_EQ(ScancodesOfVk(vk::kShift),
            (std::vector<SDL_Scancode>{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}));
  EXPECT_EQ(ScancodesOfVk(vk::kEscape), (std::vector<SDL_Scancode>{SDL_SCANCODE_ESCAPE}));
  EXPECT_EQ(ScancodesOfVk(vk::kOem5), (std::vector<SDL_Scancode>{SDL_SCANCODE_INTERNATIONAL3}));
  EXPECT_TRUE(ScancodesOfVk(0).empty());
}

TEST(KeyMap, ModifierStateBecomesShiftBits) {
  struct {
    uint16_t Mod;
    uint32_t Shift;
  } cases[] = {
      {KMOD_NONE, 0},
      {KMOD_LSHIFT, kShift},
      {KMOD_RSHIFT, kShift},
      {KMOD_LCTRL, kCtrl},
      {KMOD_RCTRL | KMOD_LSHIFT, kCtrl | kShift},
      {KMOD_LALT, kAlt},
      {KMOD_RALT | KMOD_LCTRL, kAlt | kCtrl},
      {KMOD_NUM | KMOD_CAPS, 0},  // lock states are no shift
  };
  // Left and right variants give the same bit. The whole value is compared, so a leftover lock bit
  // or side bit would fail the case.
  for (const auto& c : cases) EXPECT_EQ(ShiftOfKeymod(c.Mod), c.Shift) << "mod " << c.Mod;
}

}  // namespace
}  // namespace quill
