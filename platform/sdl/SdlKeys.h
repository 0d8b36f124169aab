// Physical keys (SDL scancodes) to the Windows virtual-key codes the core's key
// tables are written in, by the JIS layout. Scancodes name key positions, so the
// mapping holds whatever keymap the X server has loaded.
#pragma once

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_scancode.h>

#include <cstdint>
#include <vector>

namespace quill {

// The virtual-key code of a key position, or 0 for keys the program never sees.
int VkOfScancode(SDL_Scancode scancode);
// Every key position that produces the virtual-key code (both Shift keys for VK_SHIFT).
std::vector<SDL_Scancode> ScancodesOfVk(int vk);
// Shift, Ctrl and Alt of an SDL modifier state as ShiftBits.
uint32_t ShiftOfKeymod(uint16_t mod);

}  // namespace quill
