// Windows-style virtual-key codes: the program's key tables are written in them,
// and each platform maps its own key events onto them.
#pragma once

namespace quill::vk {

constexpr int kBack = 0x08;
constexpr int kTab = 0x09;
constexpr int kReturn = 0x0D;
constexpr int kShift = 0x10;
constexpr int kControl = 0x11;
constexpr int kMenu = 0x12;  // Alt
constexpr int kPause = 0x13;
constexpr int kCapital = 0x14;
constexpr int kKana = 0x15;
constexpr int kConvert = 0x1C;
constexpr int kNonConvert = 0x1D;
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kPrior = 0x21;
constexpr int kNext = 0x22;
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kInsert = 0x2D;
constexpr int kDelete = 0x2E;
// '0'..'9' are 0x30..0x39, 'A'..'Z' are 0x41..0x5A.
constexpr int kNumpad0 = 0x60;  // ..kNumpad9 = 0x69
constexpr int kMultiply = 0x6A;
constexpr int kAdd = 0x6B;
constexpr int kSeparator = 0x6C;
constexpr int kSubtract = 0x6D;
constexpr int kDecimal = 0x6E;
constexpr int kDivide = 0x6F;
constexpr int kF1 = 0x70;  // ..kF12 = 0x7B
constexpr int kF7 = 0x76;
constexpr int kF8 = 0x77;
constexpr int kF9 = 0x78;
constexpr int kOem1 = 0xBA;       // JIS ： (colon, *)
constexpr int kOemPlus = 0xBB;    // JIS ； (semicolon, +)
constexpr int kOemComma = 0xBC;   // 、 ,
constexpr int kOemMinus = 0xBD;   // ー -
constexpr int kOemPeriod = 0xBE;  // 。 .
constexpr int kOem2 = 0xBF;       // ・ /
constexpr int kOem3 = 0xC0;       // ＠ @
constexpr int kOem4 = 0xDB;       // 「 [
constexpr int kOem5 = 0xDC;       // ￥ (the upper yen key)
constexpr int kOem6 = 0xDD;       // 」 ]
constexpr int kOem7 = 0xDE;       // ＾ ^
constexpr int kOem102 = 0xE2;     // lower 円/＿ key (ro)

}  // namespace quill::vk
