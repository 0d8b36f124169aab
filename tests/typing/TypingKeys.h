// Key sequences for typing tests, written as on a JIS keyboard: "k a n k i", "n .",
// "ro" for the bottom-row 円 key, "\\" for the top-row ￥ key, "S0" for Shift+0,
// "KP0".."KP9" for the keypad, and shifted characters by themselves ("'" is Shift+7).
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/VirtualKeys.h"
#include "typing/MatcherSession.h"

namespace quill::testing_keys {

struct Key {
  int vk = 0;
  bool shift = false;
};

inline Key KeyOfToken(const std::string& t) {
  if (t == "ro") return {vk::kOem102, false};
  if (t == "S0") return {'0', true};
  if (t.size() == 3 && t.rfind("KP", 0) == 0) return {vk::kNumpad0 + (t[2] - '0'), false};
  if (t.size() == 1) {
    char c = t[0];
    if (c >= 'a' && c <= 'z') return {'A' + (c - 'a'), false};
    if (c >= '0' && c <= '9') return {c, false};
    const std::string plain = "-^\\@[;:],./";
    const std::string shifted = "=~|`{+*}<>?";
    const int codes[] = {vk::kOemMinus, vk::kOem7,      vk::kOem5, vk::kOem3,
                         vk::kOem4,     vk::kOemPlus,   vk::kOem1, vk::kOem6,
                         vk::kOemComma, vk::kOemPeriod, vk::kOem2};
    if (auto i = plain.find(c); i != std::string::npos) return {codes[i], false};
    if (auto i = shifted.find(c); i != std::string::npos) return {codes[i], true};
    if (c == '_') return {vk::kOem102, true};
    const std::string digitsShifted = "!\"#$%&'()";
    if (auto i = digitsShifted.find(c); i != std::string::npos)
      return {'1' + static_cast<int>(i), true};
  }
  ADD_FAILURE() << "unknown key token " << t;
  return {};
}

inline std::vector<Key> KeysOf(const std::string& tokens) {
  std::vector<Key> keys;
  std::istringstream in(tokens);
  std::string t;
  while (in >> t) keys.push_back(KeyOfToken(t));
  return keys;
}

// One key as "+" (hit) or "-<unit>" (miss charged to unit) or "x" (not judged),
// followed by its commits as " [display|completion|unit]".
inline std::string Describe(const KeyReport& r) {
  std::string s = !r.judged ? "x" : r.hit ? "+" : "-" + std::to_string(r.missUnit);
  for (const Commit& c : r.commits)
    s += " [" + TextToUtf8(c.display) + "|" + TextToUtf8(c.completion) + "|" +
         std::to_string(c.unit) + "]";
  return s;
}

// Presses the keys at 100 ms steps and describes them, joined by "; ".
inline std::string Type(MatcherSession& session, const std::string& tokens,
                        std::uint32_t startMs = 100) {
  std::string out;
  std::uint32_t t = startMs;
  for (const Key& k : KeysOf(tokens)) {
    if (!out.empty()) out += "; ";
    out += Describe(session.PressKey(k.vk, k.shift, t));
    t += 100;
  }
  return out;
}

}  // namespace quill::testing_keys
