// Runs the whole core on the headless platform from a script of events: keys,
// clicks and frames in; screen modes, files, sounds and pixels out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/QuillMainU.h"
#include "platform/headless/HeadlessPlatform.h"
#include "typing/MatcherSession.h"

namespace quill {

class Driver {
 public:
  explicit Driver(std::string programDir, std::optional<uint32_t> seed = std::nullopt);
  ~Driver();

  // Creates the main window (FormCreate). Separate so tests can script the
  // platform (screen size, fonts, files) first.
  void Start();
  // Runs one script line. False with `error` set when the line is not understood.
  bool Run(const std::string& line, std::string& error);
  // Runs a whole script; stops at the first bad line (error names it) or at close.
  bool RunScript(const std::string& script, std::string& error);
  bool Closed() const { return main_ && main_->Closed(); }

  // Advances the clock in 10 ms steps, delivering the timer while it runs.
  void AdvanceMs(int ms);
  void Frames(int n) { AdvanceMs(50 * n); }
  void Send(const PlatformEvent& e);
  void Key(int vk, uint32_t shift);

  nlohmann::json Dump();
  static bool WritePng(const Surface& s, const std::string& path);

  HeadlessPlatform Platform;
  TQuillMainFm& Main() { return *main_; }

  // Later subsystems add their state to the dump and their commands here.
  std::vector<std::function<void(nlohmann::json&)>> DumpParts;
  // A command the driver does not know goes to these; true when handled.
  std::vector<std::function<bool(const std::vector<std::string>& words, std::string& error)>>
      Commands;

 private:
  std::unique_ptr<TQuillMainFm> main_;
  uint64_t soundsSeen_ = 0;  // sound events and log lines reported so far
  uint64_t logSeen_ = 0;
  std::vector<int> dumpedUnits_;
  // Watches the problem cycle's matcher: every key judged since the last dump.
  KeyReportRecorder recorder_;
  std::vector<KeyReport> keys_;
  void CollectKeyReports(int vk, uint32_t shift);
  // The window the script's input goes to ("hint …" lines: the chip hint; "on
  // key|history …": the floating keyboard or the history window).
  WindowId target_ = WindowId::Main;
  void DumpChipHint(nlohmann::json& j);
  bool RunOnWindow(const std::vector<std::string>& words, const std::string& line,
                   std::string& error);
  void DumpWindows(nlohmann::json& j);
};

// The driver's commands and dump parts for the heroine, the reaction editor,
// the tea break and the clipboard.
void AddEditorAndTeaParts(Driver& driver);

// "A", "7", "SPACE", "RETURN", "OEM_MINUS", "NUMPAD3", "F9", "0xE2" → a virtual-key code, or -1.
int VirtualKeyOfName(const std::string& name);

// The script format, for --help.
extern const char* const kDriverHelp;

}  // namespace quill
