/*
 * Runs text commands, one line at a time, against the program's main form on a headless platform,
 * and reports the outcome as JSON or PNG. Input commands become platform events that go through
 * Send, which stamps them with the current target window and then delivers whatever the platform
 * queued in answer. The clock is a simulated tick that the frames and ms commands advance. Start
 * creates the form and attaches the key recorder, so it comes before the first command. A dump
 * also acts as a checkpoint, because sounds, log lines and judged keys are reported since the dump
 * before. Further commands and dump sections are plugged in as functions, as the text and
 * clipboard commands are.
 */
#include "tools/headless/Driver.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "app/ScreenModes.h"
#include "platform/VirtualKeys.h"
#include "records/KeystrokeStats.h"
#include "render/Instruments.h"
#include "heroine/Heroine.h"
#include "screens/editor/EditorScreen.h"
#include "screens/tea/TeaScreen.h"
#include "screens/typing/TypingScreen.h"
#include "tools/headless/RecordScreensDump.h"
#include "ui/QuillChipHintU.h"
#include "ui/QuillRirekiU.h"

namespace quill {

// Most of these commands are dispatched in Driver::Run itself; text and clipboard are registered
// by AddEditorAndTeaParts, and on and shot-window are passed to RunOnWindow.
const char* const kDriverHelp =
    "usage: quill-headless [--dir DIR] [--read-only [--data-home DIR]] [--seed N] SCRIPT|-\n"
    "Runs the program's core on the headless platform. DIR is the program directory\n"
    "(default the current directory); the program writes its files there, as a portable\n"
    "copy does. --read-only takes the program directory as not writable, as for an\n"
    "installed copy: the files then live in DATA_HOME/quill (--data-home, else\n"
    "$XDG_DATA_HOME, else ~/.local/share). --seed fixes the random generator; the clock\n"
    "starts at 0 and moves only by the script. With - as SCRIPT, commands are read from\n"
    "standard input as they arrive.\n"
    "\n"
    "One command per line; # starts a comment.\n"
    "  key [shift+][ctrl+][alt+]NAME   press and release a key; NAME is a virtual-key name\n"
    "                                  without VK_ (A, 7, SPACE, RETURN, ESCAPE, BACK, F9, UP,\n"
    "                                  OEM_MINUS, OEM_102, NUMPAD3 ...) or a code (0xE2)\n"
    "  down KEY / up KEY               the press or the release alone (held keys)\n"
    "  repeat KEY                      an auto-repeated press\n"
    "  click X Y [right] [shift]       press and release on the main window\n"
    "  press X Y [right] / release X Y [right] / move X Y\n"
    "  wheel up|down X Y [shift]       one wheel step\n"
    "  frames N / ms N                 advance the clock, delivering the 10 ms timer\n"
    "  screen W H                      the desktop size\n"
    "  minimise / restore / paint / raise   window events from the desktop\n"
    "  problem romaji|keys TEXT        make TEXT (UTF-8; 空 is added at the end when\n"
    "                                  missing) the current problem and present it (mode 1)\n"
    "  unit N                          add unit N's accuracy, speed and rings to every dump\n"
    "  dump FILE                       the state as JSON (- for standard output)\n"
    "  shot FILE / shot-back FILE      the main window / BackBuffer as PNG\n"
    "  shot-hint FILE                  the hint window as PNG\n"
    "  hint COMMAND                    a key, mouse, wheel or paint command on the hint\n"
    "                                  window (its coordinates) instead of the main one\n"
    "  on key|history COMMAND          keys, clicks and wheel steps of COMMAND go to the\n"
    "                                  floating keyboard or the history window\n"
    "  shot-window key|history FILE    what that window shows, as PNG\n"
    "  close                           the window manager's close request\n"
    "  text TEXT                       text from an input method (UTF-8, the rest of the line)\n"
    "  clipboard TEXT                  the desktop's clipboard holds TEXT (\\n for a line break)\n"
    "The dump holds screen_mode, setup_pending, cursor, patterns, window, sounds (since the\n"
    "last dump; the newest 4096 are kept, sounds_dropped counts the others), log (the\n"
    "program's log lines since the last dump, log_dropped), program_dir, data_dir, stage, "
    "lesson_kind, problem_number, problem_text, typed_text,\n"
    "unit_position, finished, problem_misses, stage_misses, progress (20 marks), cleared,\n"
    "meter, nn_flag, preferred_form (272 slots), keys (every key judged since the last dump:\n"
    "vk, shift, hit, commits [display, completion, unit], miss_unit), units,\n"
    "key_window_visible and chip_hint (visible, left, top, width, height, title, text,\n"
    "title_lines, text_lines as drawn, font, dragging); for the score and weak-point\n"
    "screens stage_table, best_table (16 rows of exact, speed, work), first_practice_date,\n"
    "growth (per stage exact and speed, 60 entries of value + 1), score_screen (span,\n"
    "new_record, finished_stage, big_drop), rank_table [level][side][group][12],\n"
    "rank_level, limit_level and revenge (unit, value, text); the heroine (expression,\n"
    "costume, cup_on, costume_changed, viewpoint), key_sentences (four lists),\n"
    "key_sentences_modified, editor (shown_mode, editing, lines, cursor, anchor, top_row,\n"
    "pending, refusals, refusal_shown), tea (hanger_line), clipboard, windows (key,\n"
    "history: visible, left, top, hides, shaped) and history (showing, unit,\n"
    "display_mode, outcomes, ranking, animation, training).\n";

namespace {

// Splits on any whitespace, so runs of blanks and a trailing carriage return disappear. Commands
// that need the original spacing go back to the line itself.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

// Succeeds only when the whole string is a number: "12px" is refused although stoi reads 12 from
// it, and v has then already been changed. An empty, non-numeric or out-of-range string makes stoi
// throw, which leaves v as it was.
bool ToInt(const std::string& s, int& v) {
  try {
    size_t used = 0;
    // Base 0 lets the prefix choose the base: "0xE2" gives 226, "226" gives 226, and a leading
    // zero means octal, so "010" gives 8.
    v = std::stoi(s, &used, 0);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

// Tries the forms from the most specific to the table of names and returns -1 when none fits.
// Names in the table must be in capitals; a single letter is accepted in either case.
int VirtualKeyOfName(const std::string& name) {
  static const std::map<std::string, int> named = {
      {"BACK", vk::kBack},
      {"TAB", vk::kTab},
      {"RETURN", vk::kReturn},
      {"SHIFT", vk::kShift},
      {"CONTROL", vk::kControl},
      {"MENU", vk::kMenu},
      {"ESCAPE", vk::kEscape},
      {"SPACE", vk::kSpace},
      {"PRIOR", vk::kPrior},
      {"NEXT", vk::kNext},
      {"END", vk::kEnd},
      {"HOME", vk::kHome},
      {"LEFT", vk::kLeft},
      {"UP", vk::kUp},
      {"RIGHT", vk::kRight},
      {"DOWN", vk::kDown},
      {"INSERT", vk::kInsert},
      {"DELETE", vk::kDelete},
      {"MULTIPLY", vk::kMultiply},
      {"ADD", vk::kAdd},
      {"SEPARATOR", vk::kSeparator},
      {"SUBTRACT", vk::kSubtract},
      {"DECIMAL", vk::kDecimal},
      {"DIVIDE", vk::kDivide},
      {"OEM_1", vk::kOem1},
      {"OEM_PLUS", vk::kOemPlus},
      {"OEM_COMMA", vk::kOemComma},
      {"OEM_MINUS", vk::kOemMinus},
      {"OEM_PERIOD", vk::kOemPeriod},
      {"OEM_2", vk::kOem2},
      {"OEM_3", vk::kOem3},
      {"OEM_4", vk::kOem4},
      {"OEM_5", vk::kOem5},
      {"OEM_6", vk::kOem6},
      {"OEM_7", vk::kOem7},
      {"OEM_102", vk::kOem102},
      {"KANA", vk::kKana},
      {"CONVERT", vk::kConvert},
      {"NONCONVERT", vk::kNonConvert},
  };
  if (name.size() == 1) {
    const char c = name[0];
    // Virtual-key codes of the letters and digits equal their ASCII codes, so the character is the
    // answer: "A" gives 65 and "7" gives 55.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    return -1;
  }
  // A raw code must lie in 1 to 255: "0xE2" gives 226, while "0x0" and "0x100" give -1. The prefix
  // stays on the string because ToInt uses it to select base 16.
  if (name.rfind("0x", 0) == 0 || name.rfind("0X", 0) == 0) {
    int v = 0;
    return ToInt(name, v) && v > 0 && v < 256 ? v : -1;
  }
  // Exactly one digit may follow, so "NUMPAD3" gives kNumpad0 + 3, while "NUMPAD10" goes on to the
  // table and ends as -1.
  if (name.rfind("NUMPAD", 0) == 0 && name.size() == 7 && name[6] >= '0' && name[6] <= '9')
    return vk::kNumpad0 + (name[6] - '0');
  // The bare letter F was answered above, so at least one character follows here. "F9" gives kF1 +
  // 8; "F25" is out of range and falls through to the table, which does not hold it. For an empty
  // name, name[0] is the terminating zero and the test fails.
  if (name[0] == 'F' && name.size() <= 3) {
    int n = 0;
    if (ToInt(name.substr(1), n) && n >= 1 && n <= 24) return vk::kF1 + n - 1;
  }
  auto it = named.find(name);
  return it == named.end() ? -1 : it->second;
}

// The main form is built on Platform, so Platform has to be constructed before main_. A given seed
// is applied here, ahead of the FormCreate call in Start.
Driver::Driver(std::string programDir, std::optional<uint32_t> seed)
    : Platform(std::move(programDir)), main_(std::make_unique<TQuillMainFm>(Platform)) {
  if (seed) {
    main_->FixedSeed = true;
    main_->Rng.Seed(*seed);
  }
  // The functions registered here capture a reference to this Driver, so the object must stay at
  // the same address for as long as they can be called.
  AddEditorAndTeaParts(*this);
}

Driver::~Driver() = default;

// The recorder is attached after FormCreate, so it hears only what the matcher judges from then
// on.
void Driver::Start() {
  main_->FormCreate();
  main_->Typing().Cycle().Matcher().SetListener(&recorder_);
}

// Completes the recorder's reports with the key that caused them, which the caller passes in. It
// therefore has to run right after the press is sent and before another key, or the reports would
// be credited to the wrong key.
void Driver::CollectKeyReports(int vk, uint32_t shift) {
  for (KeyReport& r : recorder_.TakeReports()) {
    r.virtualKey = vk;
    r.shift = (shift & kShift) != 0;
    // Once 4096 reports are waiting, later ones are discarded and the earliest kept, until a dump
    // empties the list. TakeReports has been called either way, so the surplus does not turn up
    // under a later key.
    if (keys_.size() < 4096) keys_.push_back(std::move(r));
  }
}

// Delivers one event and then everything the platform queued in answer, including answers to those
// answers, before returning. A command therefore sees the settled state. After the program has
// closed, events are ignored without an error.
void Driver::Send(const PlatformEvent& event) {
  if (Closed()) return;
  PlatformEvent e = event;
  // Timer events keep their own Window, so a frames command under a hint or on prefix does not aim
  // the clock at that window. Events from Pending are not stamped either.
  if (e.Kind != PlatformEvent::Type::Timer) e.Window = target_;
  main_->OnPlatformEvent(e);
  // What the desktop answers to the event comes after it.
  while (!Platform.Pending.empty() && !Closed()) {
    // The event is copied and removed before it is handled, because handling it may append to
    // Pending and move its elements.
    const PlatformEvent next = Platform.Pending.front();
    Platform.Pending.erase(Platform.Pending.begin());
    main_->OnPlatformEvent(next);
  }
}

// Moves the clock in steps of 10 ms and rounds up: 25 gives three steps and advances the tick by
// 30. Closing the program ends the loop early.
void Driver::AdvanceMs(int ms) {
  for (int t = 0; t < ms && !Closed(); t += 10) {
    // The tick moves even while the timer is off, and before the event goes out, so the handler
    // already sees the new time.
    Platform.Tick += 10;
    // Checked afresh at each step, since handling an event can start or stop the timer.
    if (Platform.TimerOn) {
      PlatformEvent e;
      e.Kind = PlatformEvent::Type::Timer;
      Send(e);
    }
  }
}

// A full press and release with the same modifiers. The reports are collected between the two, so
// they belong to the press. Unlike the down command, this does not enter the key in HeldKeys.
void Driver::Key(int vk, uint32_t shift) {
  PlatformEvent e;
  e.Kind = PlatformEvent::Type::KeyDown;
  e.Vk = vk;
  e.Shift = shift;
  Send(e);
  CollectKeyReports(vk, shift);
  e.Kind = PlatformEvent::Type::KeyUp;
  Send(e);
}

// Carries out one script line and returns false with a message in error when it cannot. Blank and
// comment lines succeed. It calls itself for the commands that redirect the rest of the line to
// another window.
bool Driver::Run(const std::string& rawLine, std::string& error) {
  std::string line = rawLine;
  // The cut happens before the line is split, so a # inside a text argument also ends it: "text
  // a#b" is treated as "text a".
  if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
  const std::vector<std::string> w = Words(line);
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  // The count includes the command word, so need(3) asks for two arguments.
  auto need = [&](size_t n) {
    if (w.size() < n) {
      error = "'" + cmd + "' needs more arguments";
      return false;
    }
    return true;
  };
  // Peels modifier prefixes off in whatever order they come: "ctrl+shift+A" sets kCtrl and kShift
  // and leaves "A" for the name lookup. The message quotes the whole key text, not just the part
  // left over.
  auto keyOf = [&](const std::string& keyText, int& vkOut, uint32_t& shiftOut) {
    shiftOut = 0;
    std::string rest = keyText;
    for (;;) {
      if (rest.rfind("shift+", 0) == 0) {
        shiftOut |= kShift;
        rest = rest.substr(6);
      } else if (rest.rfind("ctrl+", 0) == 0) {
        shiftOut |= kCtrl;
        rest = rest.substr(5);
      } else if (rest.rfind("alt+", 0) == 0) {
        shiftOut |= kAlt;
        rest = rest.substr(4);
      } else
        break;
    }
    vkOut = VirtualKeyOfName(rest);
    if (vkOut < 0) error = "unknown key '" + keyText + "'";
    return vkOut >= 0;
  };
  // Shared by the pointer commands; from is the index of the X word. The words after Y may come in
  // any order, and an unknown one fails the command before an event is sent.
  auto mouse = [&](PlatformEvent::Type type, size_t from) {
    int x = 0, y = 0;
    if (!need(from + 2) || !ToInt(w[from], x) || !ToInt(w[from + 1], y)) {
      // need may already have written its own message, which is kept.
      if (error.empty()) error = "'" + cmd + "' needs X Y";
      return false;
    }
    PlatformEvent e;
    e.Kind = type;
    e.X = x;
    e.Y = y;
    for (size_t i = from + 2; i < w.size(); ++i) {
      if (w[i] == "right")
        e.Button = MouseButton::Right;
      else if (w[i] == "middle")
        e.Button = MouseButton::Middle;
      else if (w[i] == "shift")
        e.Shift |= kShift;
      else {
        error = "unknown word '" + w[i] + "'";
        return false;
      }
    }
    Send(e);
    return true;
  };
  auto simple = [&](PlatformEvent::Type type) {
    PlatformEvent e;
    e.Kind = type;
    Send(e);
    return true;
  };

  // target_ is what Send stamps on events, so it is switched only for the nested Run and set back
  // whether that succeeds or not.
  if (cmd == "hint") {
    // The rest of the line happens on the hint window.
    target_ = WindowId::ChipHint;
    // Only whitespace can precede the command word, so the first "hint" in the line is the command
    // itself, and the nested Run gets everything after it.
    const bool ok = Run(line.substr(line.find("hint") + 4), error);
    target_ = WindowId::Main;
    return ok;
  }
  if (cmd == "shot-hint") {
    if (!need(2)) return false;
    if (!WritePng(Platform.WindowOf(WindowId::ChipHint).Screen, w[1])) {
      error = "cannot write " + w[1];
      return false;
    }
    return true;
  }
  if (cmd == "key" || cmd == "down" || cmd == "up" || cmd == "repeat") {
    int vk = 0;
    uint32_t shift = 0;
    if (!need(2) || !keyOf(w[1], vk, shift)) return false;
    if (cmd == "key") {
      Key(vk, shift);
      return true;
    }
    PlatformEvent e;
    // A repeat is an ordinary KeyDown with the Repeat mark set; it leaves HeldKeys alone.
    e.Kind = cmd == "up" ? PlatformEvent::Type::KeyUp : PlatformEvent::Type::KeyDown;
    e.Vk = vk;
    e.Shift = shift;
    e.Repeat = cmd == "repeat";
    // HeldKeys changes before the event is sent, so a handler that asks the platform which keys
    // are held gets an answer that agrees with the event.
    if (cmd == "down") Platform.HeldKeys.insert(vk);
    if (cmd == "up") Platform.HeldKeys.erase(vk);
    Send(e);
    // Only presses are followed by a collection, as in Key.
    if (e.Kind == PlatformEvent::Type::KeyDown) CollectKeyReports(vk, shift);
    return true;
  }
  // The same words are parsed for both halves, so a button or shift named at the end applies to
  // press and release alike. A parse failure in the first half means that neither is sent.
  if (cmd == "click") {
    if (!mouse(PlatformEvent::Type::MouseDown, 1)) return false;
    return mouse(PlatformEvent::Type::MouseUp, 1);
  }
  if (cmd == "press") return mouse(PlatformEvent::Type::MouseDown, 1);
  if (cmd == "release") return mouse(PlatformEvent::Type::MouseUp, 1);
  if (cmd == "move") return mouse(PlatformEvent::Type::MouseMove, 1);
  if (cmd == "wheel") {
    if (!need(4) || (w[1] != "up" && w[1] != "down")) {
      error = "wheel up|down X Y [shift]";
      return false;
    }
    int x = 0, y = 0;
    if (!ToInt(w[2], x) || !ToInt(w[3], y)) {
      error = "wheel needs X Y";
      return false;
    }
    PlatformEvent e;
    e.Kind = PlatformEvent::Type::Wheel;
    // One step away from the user counts as +1, one towards the user as -1.
    e.WheelSteps = w[1] == "up" ? 1 : -1;
    e.X = x;
    e.Y = y;
    if (w.size() > 4 && w[4] == "shift") e.Shift = kShift;
    Send(e);
    return true;
  }
  if (cmd == "frames" || cmd == "ms") {
    int n = 0;
    if (!need(2) || !ToInt(w[1], n) || n < 0) {
      error = "'" + cmd + "' needs a count";
      return false;
    }
    // One frame is 50 ms, or five timer steps: "frames 3" advances 150 ms and delivers up to 15
    // timer events. The dump divides by the same 50 for a sound's frame number.
    AdvanceMs(cmd == "frames" ? n * 50 : n);
    return true;
  }
  if (cmd == "screen") {
    // The numbers go straight into the platform and no event is sent, so the new size takes effect
    // when the platform's values are next read.
    if (!need(3) || !ToInt(w[1], Platform.ScreenWidth) || !ToInt(w[2], Platform.ScreenHeight)) {
      error = "screen W H";
      return false;
    }
    return true;
  }
  if (cmd == "minimise") {
    // The platform's flag is set before the event, so code handling Minimised already finds the
    // platform in that state; restore keeps the same order.
    Platform.Minimised = true;
    return simple(PlatformEvent::Type::Minimised);
  }
  if (cmd == "restore") {
    Platform.Minimised = false;
    return simple(PlatformEvent::Type::Restored);
  }
  if (cmd == "paint") return simple(PlatformEvent::Type::Paint);
  if (cmd == "raise") return simple(PlatformEvent::Type::Raise);
  if (cmd == "close") return simple(PlatformEvent::Type::Close);
  if (cmd == "dump") {
    if (!need(2)) return false;
    // Taking the dump uses up the sounds, log lines and key reports it lists, even when writing
    // the file then fails.
    const std::string text = Dump().dump(1) + "\n";
    if (w[1] == "-") {
      std::fwrite(text.data(), 1, text.size(), stdout);
      // Flushed at once so that a process talking to the driver through pipes receives the dump
      // before it sends its next command.
      std::fflush(stdout);
      return true;
    }
    std::ofstream out(w[1], std::ios::binary);
    out << text;
    // A failed open leaves the stream in its failed state and the write does nothing, so this one
    // check covers both.
    if (!out) error = "cannot write " + w[1];
    return static_cast<bool>(out);
  }
  if (cmd == "shot" || cmd == "shot-back") {
    if (!need(2)) return false;
    // shot takes what the platform's window shows, shot-back the form's own buffer, which lets the
    // two be compared.
    const Surface& s =
        cmd == "shot" ? Platform.WindowOf(WindowId::Main).Screen : main_->Screen.BackBuffer;
    if (!WritePng(s, w[1])) {
      error = "cannot write " + w[1];
      return false;
    }
    return true;
  }
  if (cmd == "problem") {
    if (!need(3) || (w[1] != "romaji" && w[1] != "keys")) {
      error = "problem romaji|keys TEXT";
      return false;
    }
    // The text is the rest of the line after the kind, spaces included.
    const size_t kindAt = line.find(w[1], line.find("problem") + 7);
    // The search for the kind began after the word "problem", so spaces within the text survive:
    // "problem keys ab  cd" yields "ab  cd" once the blanks at both ends are trimmed.
    std::string text = line.substr(kindAt + w[1].size());
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
    Text t = Utf8ToText(text);
    // The closing character is added only when it is not there yet, so a script may write it or
    // leave it out.
    if (t.empty() || t.back() != u'空') t += u'空';
    main_->Screen.Patterns.CancelPatterns(1);
    main_->Typing().Cycle().PresentText(
        t, w[1] == "romaji" ? ProblemKind::Romaji : ProblemKind::KeyByKey);
    // The problem was put in place directly and not through a platform event, so AfterEvent is
    // called by hand.
    main_->AfterEvent();
    return true;
  }
  if (cmd == "unit") {
    int u = 0;
    if (!need(2) || !ToInt(w[1], u) || u < 0 || u >= kUnitCount) {
      error = "unit N (0..271)";
      return false;
    }
    // Units add up over the whole script and show in later dumps too. Naming one twice does no
    // harm, as the dump keys them by number.
    dumpedUnits_.push_back(u);
    return true;
  }
  if (cmd == "on" || cmd == "shot-window") return RunOnWindow(w, line, error);
  // Each registered function returns true when it handled the line. False with a message means the
  // command was its own but failed, and false without one means it belongs to another. A function
  // must leave error alone for commands it does not know, and the caller of Run must pass error in
  // empty, or the search stops too soon.
  for (auto& c : Commands) {
    if (c(w, error)) return true;
    if (!error.empty()) return false;
  }
  error = "unknown command '" + cmd + "'";
  return false;
}

// Stops at the first failing line and puts its number, counted from 1, before the message; the
// lines before it have already taken effect. If the program closes, the remaining lines are
// skipped and the script counts as successful.
bool Driver::RunScript(const std::string& script, std::string& error) {
  std::istringstream in(script);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (Closed()) return true;
    if (!Run(line, error)) {
      error = "line " + std::to_string(n) + ": " + error;
      return false;
    }
  }
  return true;
}

// Not a pure read: it moves the sound and log marks forward, empties the key reports and
// recomputes the statistics. Two dumps in a row can therefore differ even though nothing happened
// between them.
nlohmann::json Driver::Dump() {
  TQuillMainFm& m = *main_;
  nlohmann::json j;
  j["screen_mode"] = m.ScreenMode;
  j["setup_pending"] = m.SetupPending;
  j["shutting_down"] = m.ShuttingDown;
  j["cursor"] = m.CursorShape();
  j["patterns"] = m.Screen.Patterns.Count();
  j["hold_repeat_state"] = m.HoldRepeatState;
  j["pointer_parked"] = m.PointerParked;
  j["pointer_heading"] = m.PointerHeading;
  j["work_seconds"] = m.WorkSeconds;
  j["lesson_kind"] = m.Lessons.Stage.LessonKind;
  j["minimised"] = m.Minimised;
  j["timer_running"] = Platform.TimerOn;
  j["tick"] = Platform.Tick;
  const auto& win = Platform.WindowOf(WindowId::Main);
  j["window"] = {{"left", win.Left},     {"top", win.Top},         {"width", win.Width},
                 {"height", win.Height}, {"visible", win.Visible}, {"title", win.Title}};
  // The platform keeps only the newest events: what fell out of its log since
  // the last dump is counted.
  auto sinceLastDump = [](uint64_t& seen, uint64_t dropped, size_t kept, auto each) {
    // Positions count from the first entry ever logged, so they stay valid while old entries fall
    // out. With seen 100, 120 dropped and 4096 kept, total is 4216 and reading starts at 120,
    // which is index 0 of the kept entries; 20 were lost unseen.
    const uint64_t total = dropped + kept;
    uint64_t from = std::max(seen, dropped);
    if (from > total) from = total;  // the log was emptied meanwhile
    // The inner min keeps the unsigned subtraction from wrapping when the log has shrunk: with
    // seen 10 and only 2 entries in total, from is 2 and lost is 0.
    const uint64_t lost = from - std::min(seen, from);
    for (uint64_t i = from; i < total; ++i) each(static_cast<size_t>(i - dropped));
    seen = total;
    return lost;
  };
  nlohmann::json sounds = nlohmann::json::array();
  // The call does two jobs: it fills the sounds array through the callback and returns the number
  // lost. The array can therefore be stored only afterwards.
  j["sounds_dropped"] =
      sinceLastDump(soundsSeen_, Platform.SoundsDropped, Platform.Sounds.size(), [&](size_t i) {
        const auto& s = Platform.Sounds[i];
        sounds.push_back(
            {{"tick", s.Tick}, {"frame", s.Tick / 50}, {"what", s.What}, {"name", s.Name}});
      });
  j["sounds"] = sounds;
  nlohmann::json log = nlohmann::json::array();
  j["log_dropped"] = sinceLastDump(logSeen_, Platform.LogLinesDropped, Platform.LogLines.size(),
                                   [&](size_t i) { log.push_back(Platform.LogLines[i]); });
  j["log"] = log;
  j["program_dir"] = Platform.ProgramDir();
  j["data_dir"] = Platform.DataDir();
  j["opened_documents"] = Platform.OpenedDocuments;
  // Without Glyph the fields in this block are left out of the JSON altogether, and the collected
  // key reports stay for a later dump.
  if (m.Glyph) {
    ProblemCycle& c = m.Typing().Cycle();
    const StageState& st = m.Lessons.Stage;
    j["stage"] = st.CurrentStage;
    j["problem_number"] = st.ProblemNumber;
    j["problem_text"] = TextToUtf8(c.ProblemText());
    j["problem_kind"] = c.Kind() == ProblemKind::Romaji ? "romaji" : "keys";
    j["repeat_flag"] = c.RepeatFlag();
    j["typed_text"] = TextToUtf8(c.Matcher().TypedText());
    j["unit_position"] = c.Matcher().UnitPosition();
    j["finished"] = m.ScreenMode == mode::kProblemFinished || c.Matcher().Ended();
    j["board_full"] = c.BoardFull();
    j["problem_misses"] = m.Panel->ProblemMisses();
    j["stage_misses"] = m.Panel->StageMisses();
    j["progress"] = c.Progress();
    j["cleared"] = nlohmann::json::array();
    // Lists the numbers of the cleared stages and not the flags: with flags 3 and 7 set, the
    // result is [3, 7]. Index 0 is not reported.
    for (int n = 1; n <= 255; ++n)
      if (st.Cleared[static_cast<size_t>(n)]) j["cleared"].push_back(n);
    j["meter"] = m.FeelingMeter;
    j["nn_flag"] = m.RecordState.Habits.NNFlag;
    j["preferred_form"] = m.RecordState.Habits.PreferredForm;
    nlohmann::json keys = nlohmann::json::array();
    for (const KeyReport& k : keys_) {
      nlohmann::json commits = nlohmann::json::array();
      for (const Commit& cm : k.commits)
        commits.push_back({TextToUtf8(cm.display), TextToUtf8(cm.completion), cm.unit});
      keys.push_back({{"vk", k.virtualKey},
                      {"shift", k.shift},
                      {"hit", k.hit},
                      {"commits", commits},
                      {"miss_unit", k.missUnit}});
    }
    // Emptied once copied, so the next dump starts afresh and the limit in CollectKeyReports has
    // its full room again.
    keys_.clear();
    j["keys"] = keys;
    j["tally"] = {{"outcome_last", Tally.OutcomeLast}, {"speed_last", Tally.SpeedLast}};
    nlohmann::json units = nlohmann::json::object();
    // Has to come before the loop, which reads accuracy and speed from UnitStats.
    ComputeStatistics();
    for (int u : dumpedUnits_) {
      const UnitRecord& r = UnitRecords[static_cast<size_t>(u)];
      units[std::to_string(u)] = {
          {"accuracy", UnitStats[static_cast<size_t>(u)].Accuracy},
          {"speed", UnitStats[static_cast<size_t>(u)].Speed},
          {"outcomes", r.Outcomes},
          {"outcome_pos", r.OutcomePos},
          {"speeds", r.Speeds},
          {"speed_pos", r.SpeedPos},
          {"run_completions", Tally.UnitCompletions[static_cast<size_t>(u)]},
          {"run_misses", Tally.UnitMisses[static_cast<size_t>(u)]}};
    }
    j["units"] = units;
    DumpRecordScreens(m, j);
  }
  DumpChipHint(j);
  DumpWindows(j);
  // The registered parts run last and also when Glyph is not set, so each checks for itself what
  // it needs.
  for (auto& part : DumpParts) part(j);
  return j;
}

// Position and size come from the platform's window, the contents from the hint object. While the
// window has not been created, chip_hint is absent from the JSON, but key_window_visible is still
// written.
void Driver::DumpChipHint(nlohmann::json& j) {
  const auto& w = Platform.WindowOf(WindowId::ChipHint);
  j["key_window_visible"] = Platform.WindowOf(WindowId::Key).Visible;
  if (!w.Created) return;
  const TQuillChipHint& hint = main_->ChipHint();
  j["chip_hint"] = {{"visible", w.Visible},
                    {"left", w.Left},
                    {"top", w.Top},
                    {"width", w.Width},
                    {"height", w.Height},
                    {"title", hint.Title()},
                    {"text", hint.Text()},
                    {"title_lines", hint.TitleLines()},
                    {"text_lines", hint.TextLines()},
                    {"font", hint.FontFamily()},
                    {"dragging", hint.Dragging()}};
}

// ---- the other windows -------------------------------------------------------

namespace {

// Leaves id untouched when the name is unknown, so the caller has to check the result first.
bool WindowOfName(const std::string& name, WindowId& id) {
  if (name == "key") {
    id = WindowId::Key;
    return true;
  }
  if (name == "history") {
    id = WindowId::Rireki;
    return true;
  }
  return false;
}

}  // namespace

// Handles both on and shot-window, which share the window name as their second word. At least
// three words are needed: the command, the window, and a file or a nested command.
bool Driver::RunOnWindow(const std::vector<std::string>& w, const std::string& line,
                         std::string& error) {
  WindowId id = WindowId::Main;
  if (w.size() < 3 || !WindowOfName(w[1], id)) {
    error = "'" + w[0] + "' needs key|history and more";
    return false;
  }
  if (w[0] == "shot-window") {
    if (!WritePng(Platform.WindowOf(id).Screen, w[2])) {
      error = "cannot write " + w[2];
      return false;
    }
    return true;
  }
  // The rest of the line after the window's name is the command.
  const size_t at = line.find(w[1], line.find("on") + 2) + w[1].size();
  // The earlier target is remembered instead of assuming the main window, so an on command nested
  // in a hint command hands control back to the hint window.
  const WindowId before = target_;
  target_ = id;
  const bool ok = Run(line.substr(at), error);
  target_ = before;
  return ok;
}

void Driver::DumpWindows(nlohmann::json& j) {
  auto window = [this](WindowId id) {
    const HeadlessPlatform::Window& win = Platform.WindowOf(id);
    return nlohmann::json{{"visible", win.Visible},
                          {"left", win.Left},
                          {"top", win.Top},
                          {"hides", win.HideCount},
                          {"shaped", !win.Shape.empty()}};
  };
  j["windows"] = {{"key", window(WindowId::Key)}, {"history", window(WindowId::Rireki)}};
  // The visibility of both windows is written in any case; the history contents are left out until
  // Glyph is set.
  if (!main_->Glyph) return;
  const TQuillRirekiFm& h = main_->RirekiFm();
  nlohmann::json ranking = nlohmann::json::array();
  // Ranking entries with a count of zero are unused places and are skipped.
  for (const MissRankEntry& e : h.Ranking())
    if (e.Count > 0) ranking.push_back({e.Key, e.Count});
  nlohmann::json items = nlohmann::json::array();
  for (const Text& t : h.Training().Items) items.push_back(TextToUtf8(t));
  j["history"] = {{"showing", h.Showing()},
                  {"unit", h.Unit()},
                  {"display_mode", h.DisplayMode()},
                  {"outcomes", h.DisplayedOutcomes().size()},
                  {"ranking", ranking},
                  {"animation", {h.AnimationForm(), h.AnimationStep()}},
                  {"training",
                   {{"text", TextToUtf8(h.Training().TrainingText)},
                    {"separator", TextToUtf8(h.Training().Separator)},
                    {"items", items}}}};
}

// Writes the surface as 8-bit RGB without alpha, replacing an existing file. The result is false
// when opening, encoding or closing fails.
bool Driver::WritePng(const Surface& s, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so a failure in a later png call lands
  // in this branch, which frees the structures and closes the file. The null tests come first
  // because png_jmpbuf needs a valid png.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s.Width()), static_cast<png_uint_32>(s.Height()),
               8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One buffer of three bytes per pixel is reused for each row.
  std::vector<png_byte> row(static_cast<size_t>(s.Width()) * 3);
  for (int y = 0; y < s.Height(); ++y) {
    const Pixel* p = s.Row(y);
    for (int x = 0; x < s.Width(); ++x) {
      // Pixel 2, for example, fills bytes 6, 7 and 8 in the order red, green, blue.
      const size_t at = 3 * static_cast<size_t>(x);
      row[at] = static_cast<png_byte>(RedOf(p[x]));
      row[at + 1] = static_cast<png_byte>(GreenOf(p[x]));
      row[at + 2] = static_cast<png_byte>(BlueOf(p[x]));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes what stdio still holds, so a full disk may show only here; that is why its
  // result decides success.
  return std::fclose(f) == 0;
}

// ---- the heroine, the reaction editor, the tea break, the clipboard ----------------

void AddEditorAndTeaParts(Driver& d) {
  // The rest of the line after the command word, as typed.
  auto rest = [](const std::vector<std::string>& w) {
    std::string t;
    for (size_t i = 1; i < w.size(); ++i) t += (i > 1 ? " " : "") + w[i];
    return t;
  };
  d.Commands.push_back([&d, rest](const std::vector<std::string>& w, std::string& error) {
    // Declines other commands without touching error, so that Run goes on to the next function.
    if (w.empty() || (w[0] != "text" && w[0] != "clipboard")) return false;
    // Only text insists on an argument; clipboard alone leaves the clipboard empty.
    if (w.size() < 2 && w[0] == "text") {
      error = "text TEXT";
      return false;
    }
    std::string t = rest(w);
    if (w[0] == "clipboard") {
      // Turns each written backslash and n into one line break, so the four characters a\nb become
      // three. The replacement holds no such pair, so the loop comes to an end.
      for (size_t at; (at = t.find("\\n")) != std::string::npos;) t.replace(at, 2, "\n");
      d.Platform.Clipboard = t;
      return true;
    }
    // Going through Send means the text reaches the current target window, so it can follow an on
    // or hint prefix.
    PlatformEvent e;
    e.Kind = PlatformEvent::Type::TextInput;
    e.Text = t;
    d.Send(e);
    return true;
  });
  d.DumpParts.push_back([&d](nlohmann::json& j) {
    TQuillMainFm& m = d.Main();
    j["clipboard"] = d.Platform.Clipboard;
    nlohmann::json lists = nlohmann::json::array();
    for (const KeySentenceList& list : m.RecordState.KeySentences) {
      nlohmann::json lines = nlohmann::json::array();
      for (const Text& line : list) lines.push_back(TextToUtf8(line));
      lists.push_back(lines);
    }
    j["key_sentences"] = lists;
    j["key_sentences_modified"] = m.RecordState.KeySentencesModified;
    // Ends the whole part, so without a heroine the editor and tea sections are missing as well.
    if (!m.HasHeroine()) return;
    const Heroine& h = m.Hero();
    j["expression"] = h.Expression();
    j["costume"] = h.Costume();
    j["cup_on"] = h.CupOn();
    j["costume_changed"] = h.CostumeChanged;
    j["viewpoint"] = h.Viewpoint();
    // The cast relies on the screen found under this id being a TEditorScreen. A null result stays
    // null through the cast, and the editor section is then left out; the tea screen below works
    // the same way.
    if (const auto* e = static_cast<const TEditorScreen*>(m.FindScreen(ScreenId::Editor))) {
      nlohmann::json lines = nlohmann::json::array();
      for (const Text& line : e->Box().Lines()) lines.push_back(TextToUtf8(line));
      const TTextBox::Place c = e->Box().Cursor();
      const TTextBox::Place a = e->Box().Anchor();
      j["editor"] = {{"shown_mode", e->ShownMode()},
                     {"editing", e->EditingText()},
                     {"lines", lines},
                     {"cursor", {c.Row, c.Column}},
                     {"anchor", {a.Row, a.Column}},
                     {"top_row", e->Box().TopRow()},
                     {"pending", TextToUtf8(e->PendingRomaji())},
                     {"refusals", e->Refusals()},
                     {"refusal_shown", e->RefusalShown()}};
    }
    if (const auto* t = static_cast<const TTeaScreen*>(m.FindScreen(ScreenId::Tea)))
      j["tea"] = {{"hanger_line", t->HangerLine()}};
  });
}

}  // namespace quill
