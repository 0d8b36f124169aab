// The SDL platform on SDL's dummy video and audio drivers: event translation,
// presenting, the timer's pace, sound and music, fonts and files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "platform/VirtualKeys.h"
#include "platform/sdl/SdlPlatform.h"
#include "render/Resources.h"
#include "render/Surface.h"
#include "TestWav.h"
#include "platform/PlatformTestSupport.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using T = PlatformEvent::Type;
using quill::testing::ReadBytes;
using quill::testing::TempDir;
using quill::testing::WriteBytes;

// Every test gets a fixture object of its own from gtest, and with it a fresh platform_, so held
// buttons, a delivered close or a minimised window never carry over to the next test. Most tests
// build an SDL event by hand and pass it straight to Translate; the timer, music and signal tests
// go through RunMessageLoop instead.
class SdlPlatformTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL reads both variables when its subsystems start, so they have to be set before Init in
    // SetUp. Once for the suite is enough, as the environment lasts as long as the process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so the tests may take both
    // windows for granted. The main window's 798 x 567 is also what the drawing tests count on:
    // its last pixel is (797, 566).
    ASSERT_TRUE(platform_.Init()) << platform_.InitError();
    ASSERT_TRUE(platform_.CreateWindow(WindowId::Main, 798, 567, false, "TypingFennika"));
    ASSERT_TRUE(platform_.CreateWindow(WindowId::Key, 132, 31, true, "key"));
  }
  // SDL events name their window by SDL's own number, so a hand-made event must carry the real one
  // to be matched to a WindowId.
  uint32_t SdlId(WindowId id) { return SDL_GetWindowID(platform_.SdlWindow(id)); }
  // The list is new for each call, so its size tells how many platform events this one SDL event
  // became: none, when it was dropped.
  std::vector<PlatformEvent> Translate(const SDL_Event& e) {
    std::vector<PlatformEvent> out;
    platform_.Translate(e, out);
    return out;
  }
  SDL_Event WindowEvent(WindowId id, SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SdlId(id);
    e.window.event = what;
    return e;
  }
  SDL_Event Key(bool down, SDL_Scancode s, uint16_t mod, WindowId id, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SdlId(id);
    e.key.keysym.scancode = s;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  SDL_Event Button(bool down, uint8_t button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SdlId(WindowId::Main);
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  SdlPlatform platform_;
};

TEST_F(SdlPlatformTest, KeysCarryTheirCodeShiftRepeatAndWindow) {
  // Only the left Shift bit is set, and the whole Shift value is compared, so the test also fails
  // if any other flag slips in. The event names the Key window to show that the window comes from
  // the event and is not taken to be Main.
  auto down = Translate(Key(true, SDL_SCANCODE_INTERNATIONAL3, KMOD_LSHIFT, WindowId::Key, true));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].Kind, T::KeyDown);
  EXPECT_EQ(down[0].Vk, vk::kOem5);
  EXPECT_EQ(down[0].Shift, static_cast<uint32_t>(kShift));
  EXPECT_TRUE(down[0].Repeat);
  EXPECT_EQ(down[0].Window, WindowId::Key);

  auto up = Translate(Key(false, SDL_SCANCODE_X, KMOD_LCTRL, WindowId::Main));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].Kind, T::KeyUp);
  EXPECT_EQ(up[0].Vk, 'X');
  EXPECT_EQ(up[0].Shift, static_cast<uint32_t>(kCtrl));
  EXPECT_FALSE(up[0].Repeat);
  EXPECT_EQ(up[0].Window, WindowId::Main);

  // A key without a virtual key code gives no event at all, rather than one with an empty code.
  EXPECT_TRUE(Translate(Key(true, SDL_SCANCODE_MUTE, 0, WindowId::Main)).empty());
}

TEST_F(SdlPlatformTest, QuitAndCloseReachTheMainWindowOnce) {
  // A signal arrives as SDL_QUIT; a second signal or the window manager's
  // close on top of it must not run the destruction handler twice.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  auto first = Translate(quit);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].Kind, T::Close);
  EXPECT_EQ(first[0].Window, WindowId::Main);
  EXPECT_TRUE(Translate(quit).empty());

  // Another window's close is its own.
  auto key = Translate(WindowEvent(WindowId::Key, SDL_WINDOWEVENT_CLOSE));
  ASSERT_EQ(key.size(), 1u);
  EXPECT_EQ(key[0].Window, WindowId::Key);
}

TEST_F(SdlPlatformTest, WindowCloseThenQuitIsOneClose) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The reverse order of the test before: here the window's close comes first and the quit after
  // it is swallowed. Both routes to closing the main window must therefore share one memory of
  // having been delivered.
  auto close = Translate(WindowEvent(WindowId::Main, SDL_WINDOWEVENT_CLOSE));
  ASSERT_EQ(close.size(), 1u);
  EXPECT_EQ(close[0].Kind, T::Close);
  EXPECT_TRUE(Translate(quit).empty());
}

TEST_F(SdlPlatformTest, MinimiseAndRestoreArriveOnceEach) {
  // Only changes of the main window's state count. The restore is dropped because nothing was
  // minimised, the second minimise because the window already is, and the Key window's because it
  // is not the main one; the last restore passes, since it ends the minimise that was reported.
  EXPECT_TRUE(Translate(WindowEvent(WindowId::Main, SDL_WINDOWEVENT_RESTORED)).empty());
  auto m = Translate(WindowEvent(WindowId::Main, SDL_WINDOWEVENT_MINIMIZED));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].Kind, T::Minimised);
  EXPECT_TRUE(Translate(WindowEvent(WindowId::Main, SDL_WINDOWEVENT_MINIMIZED)).empty());
  EXPECT_TRUE(Translate(WindowEvent(WindowId::Key, SDL_WINDOWEVENT_MINIMIZED)).empty());
  auto r = Translate(WindowEvent(WindowId::Main, SDL_WINDOWEVENT_RESTORED));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Kind, T::Restored);
  auto paint = Translate(WindowEvent(WindowId::Key, SDL_WINDOWEVENT_EXPOSED));
  ASSERT_EQ(paint.size(), 1u);
  EXPECT_EQ(paint[0].Kind, T::Paint);
  EXPECT_EQ(paint[0].Window, WindowId::Key);
}

TEST_F(SdlPlatformTest, AnExposedWindowIsAnsweredFromWhatWasPresented) {
  // Nothing presented yet: the core must paint it.
  ASSERT_EQ(Translate(WindowEvent(WindowId::Main, SDL_WINDOWEVENT_EXPOSED)).size(), 1u);
  Surface front(798, 567, 0x123456u);
  // The rectangle covers the whole window, so from here on the window surface holds a complete
  // picture and can answer an expose without a Paint event.
  platform_.Present(WindowId::Main, front, {{0, 0, 798, 567}});
  EXPECT_TRUE(Translate(WindowEvent(WindowId::Main, SDL_WINDOWEVENT_EXPOSED)).empty())
      << "the surface answers; the core composes nothing";
  SDL_Surface* s = SDL_GetWindowSurface(platform_.SdlWindow(WindowId::Main));
  ASSERT_NE(s, nullptr);
  Uint8 r = 0, g = 0, b = 0;
  // SDL_GetRGB undoes the surface's own channel order, so the comparison holds whatever 32-bit
  // layout the driver chose.
  SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[0], s->format, &r, &g, &b);
  EXPECT_EQ((r << 16) | (g << 8) | b, 0x123456) << "and it holds the picture presented";
  // The Key window still has nothing to show.
  EXPECT_EQ(Translate(WindowEvent(WindowId::Key, SDL_WINDOWEVENT_EXPOSED)).size(), 1u);
}

TEST_F(SdlPlatformTest, MouseButtonsShowInTheShiftStateWhileHeld) {
  auto down = Translate(Button(true, SDL_BUTTON_LEFT, 12, 34));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].Kind, T::MouseDown);
  EXPECT_EQ(down[0].Button, MouseButton::Left);
  EXPECT_EQ(down[0].X, 12);
  EXPECT_EQ(down[0].Y, 34);
  EXPECT_EQ(down[0].Shift & kLeftButton, static_cast<uint32_t>(kLeftButton));

  // Flags add up: the right press reports the left button as well, because that one has not been
  // released.
  auto right = Translate(Button(true, SDL_BUTTON_RIGHT, 1, 2));
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0].Shift & (kLeftButton | kRightButton),
            static_cast<uint32_t>(kLeftButton | kRightButton));

  // A key pressed while the button is held sees it too.
  auto key = Translate(Key(true, SDL_SCANCODE_A, 0, WindowId::Main));
  ASSERT_EQ(key.size(), 1u);
  // A key event carries no mouse state, and these events never pass through SDL's own mouse
  // handling. The two flags can only come from the button events translated before.
  EXPECT_EQ(key[0].Shift, static_cast<uint32_t>(kLeftButton | kRightButton));

  Translate(Button(false, SDL_BUTTON_RIGHT, 1, 2));
  auto up = Translate(Button(false, SDL_BUTTON_LEFT, 5, 6));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].Kind, T::MouseUp);
  // A release clears its button's flag before the event is built, so MouseUp no longer shows the
  // button that went up.
  EXPECT_EQ(up[0].Shift & (kLeftButton | kRightButton), 0u);

  // Buttons with no counterpart among the program's own are dropped.
  EXPECT_TRUE(Translate(Button(true, SDL_BUTTON_X1, 1, 1)).empty());

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = SdlId(WindowId::Main);
  // The left button was released above, so the flag expected below must come from the motion
  // event's own state and not from the remembered presses.
  move.motion.state = SDL_BUTTON_LMASK;
  move.motion.x = -20;  // captured drags leave the window
  move.motion.y = 600;
  auto m = Translate(move);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].Kind, T::MouseMove);
  EXPECT_EQ(m[0].X, -20);
  EXPECT_EQ(m[0].Y, 600);
  EXPECT_EQ(m[0].Shift & kLeftButton, static_cast<uint32_t>(kLeftButton));
}

TEST_F(SdlPlatformTest, WheelStepsFollowTheScrollDirection) {
  // A flipped direction turns the sign, so 1 becomes -1. A turn of two notches stays one event
  // with -2 steps, and a vertical movement of 0, as in a purely sideways scroll, gives no event.
  struct {
    int Y;
    uint32_t Direction;
    int Steps;
  } cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 1},
               {-2, SDL_MOUSEWHEEL_NORMAL, -2},
               {1, SDL_MOUSEWHEEL_FLIPPED, -1},
               {0, SDL_MOUSEWHEEL_NORMAL, 0}};
  for (const auto& c : cases) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SdlId(WindowId::Main);
    e.wheel.y = c.Y;
    e.wheel.direction = c.Direction;
    // The position is taken from the wheel event itself; 300 and 40 must come out again below.
    e.wheel.mouseX = 300;
    e.wheel.mouseY = 40;
    auto out = Translate(e);
    if (c.Steps == 0) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Kind, T::Wheel);
    EXPECT_EQ(out[0].WheelSteps, c.Steps) << "y " << c.Y;
    EXPECT_EQ(out[0].X, 300);
    EXPECT_EQ(out[0].Y, 40);
  }
}

TEST_F(SdlPlatformTest, TextInputGoesToItsWindow) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SdlId(WindowId::Key);
  // SDL's text field is a fixed array of 32 bytes; the kana takes three and the terminator one, so
  // the copy fits.
  std::strcpy(e.text.text, "あ");
  auto out = Translate(e);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].Kind, T::TextInput);
  EXPECT_EQ(out[0].Text, "あ");
  EXPECT_EQ(out[0].Window, WindowId::Key);
}

TEST_F(SdlPlatformTest, PresentCopiesOnlyTheChangedRectangles) {
  Surface front(798, 567, Rgb(10, 20, 30));
  // The patch covers x 100 to 119 and y 50 to 59. That makes (119, 59) its last pixel, while (99,
  // 50) and (120, 59) lie just outside it.
  front.Fill(Rect{100, 50, 20, 10}, Rgb(200, 100, 50));
  // Rectangles reaching past the window are clipped, not refused.
  platform_.Present(WindowId::Main, front, {{100, 50, 20, 10}, {790, 560, 50, 50}, {5, 5, 0, 9}});
  SDL_Surface* s = SDL_GetWindowSurface(platform_.SdlWindow(WindowId::Main));
  ASSERT_NE(s, nullptr);
  auto pixel = [&](int x, int y) {
    Uint8 r, g, b;
    Uint32 p = 0;
    // Rows are pitch bytes apart, which may be more than four bytes times the width. Copying the
    // four bytes out avoids reading them through a pointer of another type.
    std::memcpy(&p,
                static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch +
                    static_cast<ptrdiff_t>(x) * 4,
                4);
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return Rgb(r, g, b);
  };
  EXPECT_EQ(pixel(100, 50), Rgb(200, 100, 50));
  EXPECT_EQ(pixel(119, 59), Rgb(200, 100, 50));
  // Of the 50 x 50 rectangle at (790, 560) only 8 x 7 pixels lie in the window, and this is the
  // last of them.
  EXPECT_EQ(pixel(797, 566), Rgb(10, 20, 30));
  // The front surface has a colour at these three points too. Black shows that the window was left
  // as it was there; the rectangle at (5, 5) has no width and so copies nothing.
  EXPECT_EQ(pixel(99, 50), Rgb(0, 0, 0));  // not presented
  EXPECT_EQ(pixel(120, 59), Rgb(0, 0, 0));
  EXPECT_EQ(pixel(5, 5), Rgb(0, 0, 0));
}

TEST_F(SdlPlatformTest, WindowsKeepPlaceAndVisibilityWithoutShapes) {
  // The dummy driver has no shaped windows: the plain fallback takes shapes
  // and moves without complaint.
  EXPECT_FALSE(platform_.Shaped(WindowId::Main));
  platform_.SetWindowShape(WindowId::Main, {{0, 0, 10, 10}});
  platform_.MoveWindow(WindowId::Main, 113, 86);
  int left = 0, top = 0;
  platform_.WindowPosition(WindowId::Main, left, top);
  EXPECT_EQ(left, 113);
  EXPECT_EQ(top, 86);
  // A created window stays hidden until ShowWindow; shaping and moving it do not show it.
  EXPECT_FALSE(platform_.WindowVisible(WindowId::Main));
  platform_.ShowWindow(WindowId::Main, true);
  EXPECT_TRUE(platform_.WindowVisible(WindowId::Main));
  platform_.ShowWindow(WindowId::Main, false);
  EXPECT_FALSE(platform_.WindowVisible(WindowId::Main));
}

TEST_F(SdlPlatformTest, TimerTicksOncePerFrameCountedFromTheLastTick) {
  platform_.SetTimerRunning(true);
  const uint32_t start = SDL_GetTicks();
  int wait = 0;
  // The time is passed in, so every step after this one is exact and needs no sleeping. start is
  // read after the timer was started, so the first tick is due no later than start + 50, and wait
  // is at most 50.
  EXPECT_EQ(platform_.DueTimerEvents(start, wait), 0);
  EXPECT_GT(wait, 0);
  EXPECT_LE(wait, 50);
  EXPECT_EQ(platform_.DueTimerEvents(start + 50, wait), 1);
  EXPECT_EQ(wait, 50);
  // A late tick is followed by a full interval; a 300 ms stall gives one event.
  EXPECT_EQ(platform_.DueTimerEvents(start + 103, wait), 1);
  EXPECT_EQ(wait, 50);
  // The tick at 103 came 3 ms late and the next is counted from it: 103 + 50 = 153. At 150 nothing
  // is due yet, though a fixed grid of 50 would have given a tick.
  EXPECT_EQ(platform_.DueTimerEvents(start + 150, wait), 0);
  EXPECT_EQ(platform_.DueTimerEvents(start + 153, wait), 1);
  // 300 ms have passed since the last tick, which is six intervals, yet one event comes. The
  // missed ones are not made up, so the program does not race after a stall.
  EXPECT_EQ(platform_.DueTimerEvents(start + 453, wait), 1);
  EXPECT_EQ(platform_.DueTimerEvents(start + 454, wait), 0);
  // The last tick was at 453, so at 454 there are 49 ms left.
  EXPECT_EQ(wait, 49);
  platform_.SetTimerRunning(false);
  EXPECT_EQ(platform_.DueTimerEvents(start + 600, wait), 0);
  // With the timer stopped there is no next tick to wait for, and wait says so with -1.
  EXPECT_EQ(wait, -1);
}

// Counts what the message loop delivers and ends the loop at a chosen timer event. The music test
// also uses it as a clock: with 50 ms between ticks, stopAfter is the time to listen.
class CountingSink : public PlatformEventSink {
 public:
  CountingSink(SdlPlatform& p, int stopAfter) : platform_(p), stopAfter_(stopAfter) {}
  void OnPlatformEvent(const PlatformEvent& e) override {
    // Timers is raised only for timer events, because the test of the kind comes first. Comparing
    // for equality makes the sink call Quit once.
    if (e.Kind == T::Timer && ++Timers == stopAfter_) platform_.Quit();
    if (e.Kind == T::MusicEnded) ++MusicEnded;
    if (e.Kind == T::Close) ++Closes;
  }
  int Timers = 0;
  int MusicEnded = 0;
  int Closes = 0;

 private:
  SdlPlatform& platform_;
  int stopAfter_;
};

TEST_F(SdlPlatformTest, MessageLoopDeliversTimerEventsAtTheirPaceUntilQuit) {
  CountingSink sink(platform_, 10);
  platform_.SetTimerRunning(true);
  const uint32_t start = SDL_GetTicks();
  // Quit is called from inside the tenth event's handler. The count stays at exactly 10 only if
  // the loop delivers no further timer event after that.
  EXPECT_EQ(RunMessageLoop(platform_, sink), 0);
  EXPECT_EQ(sink.Timers, 10);
  EXPECT_GE(SDL_GetTicks() - start, 100u);  // never faster than every 10 ms
}

TEST_F(SdlPlatformTest, SignalQuitEndsAsOneCloseThroughTheLoop) {
  class Sink : public PlatformEventSink {
   public:
    explicit Sink(SdlPlatform& p) : P(p) {}
    void OnPlatformEvent(const PlatformEvent& e) override {
      if (e.Kind == T::Close) {
        ++Closes;
        // No timer runs in this test, so the loop ends only through this call; without a Close it
        // would go on waiting.
        P.Quit();
      }
    }
    int Closes = 0;
    SdlPlatform& P;
  } sink(platform_);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Both quits are in SDL's queue before the loop starts, as when two signals arrive close
  // together.
  SDL_PushEvent(&quit);
  SDL_PushEvent(&quit);
  RunMessageLoop(platform_, sink);
  EXPECT_EQ(sink.Closes, 1);
}

TEST_F(SdlPlatformTest, EffectsFromMemoryPlayOnlyWhenTheyAreWav) {
  if (!platform_.AudioOpen()) GTEST_SKIP() << "no audio driver";
  const std::string good = TestWav(2205);
  const std::string truncated = TestWav(10, 100000);  // header claims far more than is there
  const std::string text = "this is no sound at all, but long enough to look at";
  auto bytes = [](const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); };
  EXPECT_TRUE(platform_.PlayWavMemory(bytes(good), good.size(), "SE0"));
  EXPECT_TRUE(platform_.PlayWavMemory(bytes(good), good.size(), "SE0"));  // cached chunk
  // The result is left unchecked: playing the few samples that are there and refusing the sound
  // are both acceptable.
  platform_.PlayWavMemory(bytes(truncated), truncated.size(), "SE1");     // must not crash
  EXPECT_FALSE(platform_.PlayWavMemory(bytes(text), text.size(), "SE2"));
  EXPECT_FALSE(platform_.PlayWavMemory(nullptr, 0, "SE3"));
  // The bytes begin as a good WAV does, but 11 of them are fewer than the 12 of the RIFF and WAVE
  // tags. The length given has to be checked before the header is read.
  EXPECT_FALSE(platform_.PlayWavMemory(bytes(good), 11, "SE4"));
  platform_.StopSound();
}

TEST_F(SdlPlatformTest, VoiceFilesThatAreMissingOrDamagedPlayNothing) {
  if (!platform_.AudioOpen()) GTEST_SKIP() << "no audio driver";
  TempDir dir;
  WriteBytes(dir / "z1.wav", TestWav(2205));
  WriteBytes(dir / "z2.wav", TestWav(2205).substr(0, 30));  // cut inside the header
  // The RIFF and WAVE tags are in their places and only what follows is junk, so looking at the
  // first twelve bytes is not enough to refuse it.
  WriteBytes(dir / "z3.wav", "RIFF....WAVEjunkjunkjunkjunkjunkjunkjunkjunk");
  WriteBytes(dir / "z4.wav", std::string(5000, 'x'));
  WriteBytes(dir / "z5.wav", TestWav(2205, 1u << 30));
  // A good voice with more after it than any voice needs is refused unread.
  WriteBytes(dir / "z6.wav", TestWav(2205));
  // truncate also lengthens a file. The front is still the voice that plays as z1.wav, so z6.wav
  // can be refused only for its size, one byte over the limit.
  ASSERT_EQ(truncate((dir / "z6.wav").c_str(), static_cast<off_t>(kMaxVoiceFileBytes) + 1), 0);
  EXPECT_FALSE(platform_.PlayWavFile(dir / "z6.wav"));
  EXPECT_TRUE(platform_.PlayWavFile(dir / "z1.wav"));
  EXPECT_FALSE(platform_.PlayWavFile(dir / "z0.wav"));
  EXPECT_FALSE(platform_.PlayWavFile(dir / "z2.wav"));
  EXPECT_FALSE(platform_.PlayWavFile(dir / "z3.wav"));
  EXPECT_FALSE(platform_.PlayWavFile(dir / "z4.wav"));
  platform_.PlayWavFile(dir / "z5.wav");  // an oversized claim must not crash
  // The path of a folder, which exists but is no file to play.
  EXPECT_FALSE(platform_.PlayWavFile(dir.Path()));
  // The good voice plays once more after all the refusals: none of them may leave the player
  // stuck.
  EXPECT_TRUE(platform_.PlayWavFile(dir / "z1.wav"));
  platform_.StopSound();
}

// A one-track MIDI file with one short note.
std::string TinyMidi() {
  // Each piece is given with its length, because the bytes contain zeros and a string built from
  // the bare literal would end at the first one.
  const std::string track = std::string("\x00\x90\x3C\x40", 4) +
                            std::string("\x60\x80\x3C\x40", 4) + std::string("\x00\xFF\x2F\x00", 4);
  std::string midi = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14);
  midi += "MTrk";
  // A MIDI chunk's length is four bytes, highest first. The track is 3 x 4 = 12 bytes long, so the
  // last byte is enough; a track of 256 bytes or more would need the others too.
  midi += std::string{0, 0, 0, static_cast<char>(track.size())};
  return midi + track;
}

TEST_F(SdlPlatformTest, MusicOpensOnlyRealFilesAndStoppingIsNoEnd) {
  if (!platform_.AudioOpen()) GTEST_SKIP() << "no audio driver";
  TempDir dir;
  WriteBytes(dir / "Quillm1.mid", TinyMidi());
  WriteBytes(dir / "Quillm2.mid", std::string(300, 'x'));
  EXPECT_FALSE(platform_.MusicOpen(dir / "Quillm3.mid"));
  EXPECT_FALSE(platform_.MusicOpen(dir / "Quillm2.mid"));
  WriteBytes(dir / "Quillm4.mid", TinyMidi());
  ASSERT_EQ(truncate((dir / "Quillm4.mid").c_str(), static_cast<off_t>(kMaxMusicFileBytes) + 1), 0);
  EXPECT_FALSE(platform_.MusicOpen(dir / "Quillm4.mid")) << "larger than any piece of ours";
  platform_.MusicPlay();  // nothing open: nothing happens
  // Whether a real piece opens depends on the machine's soundfont, so the skip stands here, after
  // the refusals, which need none.
  if (!platform_.MusicOpen(dir / "Quillm1.mid")) GTEST_SKIP() << "no MIDI soundfont installed";
  platform_.MusicPlay();
  platform_.MusicPause();
  platform_.MusicPlay();
  platform_.MusicStop();
  // A stop is no end of the piece: nothing may report one.
  CountingSink sink(platform_, 30);
  platform_.SetTimerRunning(true);
  RunMessageLoop(platform_, sink);
  EXPECT_EQ(sink.MusicEnded, 0);
}

TEST_F(SdlPlatformTest, EachPieceThatPlaysToItsEndIsReportedOnce) {
  if (!platform_.AudioOpen()) GTEST_SKIP() << "no audio driver";
  TempDir dir;
  const std::string piece = dir / "Quillm1.mid";
  WriteBytes(piece, TinyMidi());
  if (!platform_.MusicOpen(piece)) GTEST_SKIP() << "no MIDI soundfont installed";
  platform_.MusicPlay();
  // The synthesiser lets the last note ring out; the second piece opens on the
  // end of the first, as the program's music loop does.
  class Sink : public PlatformEventSink {
   public:
    Sink(SdlPlatform& p, std::string path) : P(p), Path(std::move(path)) {}
    void OnPlatformEvent(const PlatformEvent& e) override {
      // Only the first end opens the piece again, so the second must be the last. The opening
      // happens inside the event handler, so the platform has to allow a new piece while it is
      // still reporting the old one's end.
      if (e.Kind == T::MusicEnded && ++Ended == 1) {
        Reopened = P.MusicOpen(Path);
        P.MusicPlay();
      }
      // Two ways out: 400 ticks, about 20 seconds, if the second end never comes, or 20 ticks
      // after it, about a second, in which a third report would still be counted. After is raised
      // only once Ended has reached 2.
      if (e.Kind == T::Timer && (++Timers == 400 || (Ended >= 2 && ++After == 20))) P.Quit();
    }
    int Ended = 0;
    int Timers = 0;
    int After = 0;
    bool Reopened = false;
    SdlPlatform& P;
    std::string Path;
  } sink(platform_, piece);
  platform_.SetTimerRunning(true);
  RunMessageLoop(platform_, sink);
  EXPECT_TRUE(sink.Reopened);
  EXPECT_EQ(sink.Ended, 2);
}

TEST_F(SdlPlatformTest, JapaneseFontsAreListedByCoverageAndRender) {
  const std::vector<std::string> fonts = platform_.InstalledJapaneseFonts();
  std::set<std::string> unique(fonts.begin(), fonts.end());
  EXPECT_EQ(unique.size(), fonts.size()) << "names are listed once";
  EXPECT_EQ(platform_.InstalledJapaneseFonts(), fonts) << "the order is stable";
  // DejaVu has no Japanese and must not be offered; a missing family must not
  // be answered with a substitute (fontconfig would give DejaVu).
  EXPECT_EQ(unique.count("DejaVu Sans"), 0u);
  TextBitmap none;
  EXPECT_FALSE(platform_.RenderText("ＭＳ Ｐゴシック", 12, false, "あ", none));
  // The checks above hold on any machine; those below need this font.
  if (!unique.count("IPAGothic")) GTEST_SKIP() << "IPAGothic is not installed";
  EXPECT_EQ(unique.count("IPAゴシック"), 1u) << "the Japanese name is offered too";

  TextBitmap plain, bold, empty;
  ASSERT_TRUE(platform_.RenderText("IPAGothic", 12, false, "あい", plain));
  // Two full-width characters at 12 pixels come to about 24, so 20 leaves some room for rounding.
  EXPECT_GE(plain.Width, 20);
  EXPECT_GE(plain.Height, 12);
  ASSERT_EQ(plain.Coverage.size(), static_cast<size_t>(plain.Width) * plain.Height);
  EXPECT_GT(*std::max_element(plain.Coverage.begin(), plain.Coverage.end()), 200);
  ASSERT_TRUE(platform_.RenderText("IPAゴシック", 12, true, "あい", bold));
  // The sum of all coverage values measures the ink, whatever the size of the two bitmaps.
  long sumPlain = 0, sumBold = 0;
  for (uint8_t c : plain.Coverage) sumPlain += c;
  for (uint8_t c : bold.Coverage) sumBold += c;
  EXPECT_GT(sumBold, sumPlain) << "bold is heavier";
  // An empty text succeeds with a bitmap of no width, unlike a missing family, which makes
  // RenderText return false.
  ASSERT_TRUE(platform_.RenderText("IPAGothic", 12, false, "", empty));
  EXPECT_EQ(empty.Width, 0);
}

// Every text is at least one line of the font's height and as wide as its
// advance, grown only where ink reaches beyond; bytes that are no UTF-8 are
// drawn as some glyph, never read past.
TEST_F(SdlPlatformTest, TextCoversOneLineOfTheFontsHeightAndItsAdvance) {
  TextBitmap one;
  if (!platform_.RenderText("IPAGothic", 12, false, "あ", one))
    GTEST_SKIP() << "IPAGothic is not installed";
  ASSERT_GT(one.Width, 0);
  struct Case {
    const char* Name;
    std::string Bytes;
    int Advances;  // of a full-width character; 0 when not fixed
  };
  const Case cases[] = {
      {"kana", "あいう", 3},
      {"kanji and punctuation", "漢字、。", 4},
      {"below the baseline", "jgy(),", 0},
      {"a sequence cut at the end", "あ\xE3\x81", 0},
      {"a lone continuation byte", "\x80あ", 0},
      {"bytes no UTF-8 has", "\xFF\xFEあ", 0},
      {"an overlong slash", "\xC0\xAFあ", 0},
      {"an encoded surrogate", "\xED\xA0\x80あ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Exactly the text's bytes on the heap, so that a read past them is caught.
    const std::vector<char> bytes(c.Bytes.begin(), c.Bytes.end());
    TextBitmap b;
    ASSERT_TRUE(platform_.RenderText("IPAGothic", 12, false,
                                     std::string_view(bytes.data(), bytes.size()), b));
    EXPECT_GE(b.Height, one.Height);
    ASSERT_EQ(b.Coverage.size(), static_cast<size_t>(b.Width) * b.Height);
    if (c.Advances > 0) {
      // Full-width characters of this font share one advance, so three kana are exactly three
      // times as wide as the single one. The other cases have no fixed width and are held only to
      // the lower bounds.
      EXPECT_EQ(b.Width, c.Advances * one.Width);
      EXPECT_EQ(b.Height, one.Height);
    }
    EXPECT_GT(b.Width, one.Width) << "every character advances";
  }
}

TEST_F(SdlPlatformTest, TextStandsOnTheBaselineInsideItsLine) {
  // The rows and columns holding ink of a rendered text.
  struct Ink {
    // The start values make the first inked pixel set all four edges. A bitmap without ink keeps
    // Bottom and Right at -1.
    int Top = INT_MAX, Bottom = -1, Left = INT_MAX, Right = -1;
  };
  // Only coverage above 128, about half, counts as ink, so that the faint rim of a smoothed stroke
  // does not shift the edges.
  const auto inkOf = [](const TextBitmap& b) {
    Ink ink;
    for (int y = 0; y < b.Height; ++y)
      for (int x = 0; x < b.Width; ++x)
        if (b.Coverage[static_cast<size_t>(y) * b.Width + x] > 128) {
          ink.Top = std::min(ink.Top, y);
          ink.Bottom = std::max(ink.Bottom, y);
          ink.Left = std::min(ink.Left, x);
          ink.Right = std::max(ink.Right, x);
        }
    return ink;
  };
  TextBitmap kana, latin;
  if (!platform_.RenderText("IPAGothic", 29, false, "あ", kana))
    GTEST_SKIP() << "IPAGothic is not installed";
  ASSERT_TRUE(platform_.RenderText("IPAGothic", 29, false, "x", latin));
  ASSERT_EQ(kana.Coverage.size(), static_cast<size_t>(kana.Width) * kana.Height);
  ASSERT_EQ(latin.Coverage.size(), static_cast<size_t>(latin.Width) * latin.Height);
  const Ink k = inkOf(kana), x = inkOf(latin);
  // The kana fills most of the em, the x only the lower half of it, and both
  // end on the same baseline with the descent below it left empty.
  EXPECT_LE(k.Top, kana.Height / 6);
  EXPECT_LT(k.Bottom, kana.Height - 1);
  EXPECT_GE(x.Top, latin.Height / 3);
  EXPECT_NEAR(x.Bottom, k.Bottom, 3);
  EXPECT_LE(k.Left, kana.Width / 6);
  EXPECT_GE(k.Right, kana.Width * 5 / 6);
}

TEST_F(SdlPlatformTest, TextIsKernedAndBoldKeepsTheSpacing) {
  TextBitmap a, v, pair;
  if (!platform_.RenderText("DejaVu Sans", 20, false, "A", a))
    GTEST_SKIP() << "DejaVu Sans is not installed";
  ASSERT_TRUE(platform_.RenderText("DejaVu Sans", 20, false, "V", v));
  ASSERT_TRUE(platform_.RenderText("DejaVu Sans", 20, false, "AV", pair));
  EXPECT_LT(pair.Width, a.Width + v.Width) << "the pair's kerning pulls V under A";

  // IPAGothic has no bold face: its bold is drawn thicker (2 px at 20 px) on
  // the regular advances.
  for (const char* text : {"いい", "ロ", "一", "二"}) {
    SCOPED_TRACE(text);
    TextBitmap plain, bold;
    if (!platform_.RenderText("IPAGothic", 20, false, text, plain))
      GTEST_SKIP() << "IPAGothic is not installed";
    ASSERT_TRUE(platform_.RenderText("IPAGothic", 20, true, text, bold));
    EXPECT_EQ(bold.Height, plain.Height);
    // Two kana would grow by 4 pixels if each advance took on the 2 of the thicker stroke. At most
    // 2 means that only the last stroke may reach past the plain width.
    EXPECT_LE(bold.Width, plain.Width + 2) << "no advance grows with the strokes";
  }
}

// Ink beyond the line is kept: a glyph reaching left of its pen loses nothing
// when it starts the text, so two of them hold twice the ink of one.
TEST_F(SdlPlatformTest, InkLeftOfTheFirstPenIsKept) {
  const auto inkOf = [](const TextBitmap& b) {
    long sum = 0;
    for (uint8_t c : b.Coverage) sum += c;
    return sum;
  };
  for (int height : {12, 14, 16, 20}) {
    SCOPED_TRACE(height);
    TextBitmap one, two;
    if (!platform_.RenderText("IPAPGothic", height, false, "j", one))
      GTEST_SKIP() << "IPAPGothic is not installed";
    ASSERT_TRUE(platform_.RenderText("IPAPGothic", height, false, "jj", two));
    // If the part left of the pen were cut at the start of the text, the single j would lose it
    // while the second j of the pair kept it, and the pair would hold more than twice the ink.
    EXPECT_EQ(inkOf(two), 2 * inkOf(one));
  }
}

TEST_F(SdlPlatformTest, ProgramDirIsTheExecutablesFolder) {
  const std::string dir = platform_.ProgramDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  // Dividing by an empty path adds the closing slash, which the folder from ProgramDir has as
  // well; a file name can be put straight after it.
  EXPECT_EQ(fs::path(dir), fs::read_symlink("/proc/self/exe").parent_path() / "");
}

// Read once, the embedded resources' pages leave the process at the next
// housekeeping and read back the same when wanted again.
TEST_F(SdlPlatformTest, EmbeddedResourcesLeaveTheProcessOnceRead) {
  const auto pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // The kernel's pagemap holds one 64-bit entry for each virtual page, found at the page number
  // times 8; its highest bit says whether the page is in memory.
  const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(pagemap, 0);
  // Resident pages wholly inside the resources.
  const auto residentPages = [&] {
    int pages = 0;
    for (const EmbeddedResource& r : AllResources()) {
      // The start is rounded up and the end down, so pages shared with neighbouring data are not
      // counted. With pages of 4096 bytes, a resource from 0x1234 to 0x5678 gives first 2 and end
      // 5: pages 2, 3 and 4.
      const uintptr_t first = (reinterpret_cast<uintptr_t>(r.Begin) + pageSize - 1) / pageSize;
      const uintptr_t end = reinterpret_cast<uintptr_t>(r.End) / pageSize;
      for (uintptr_t p = first; p < end; ++p) {
        uint64_t entry = 0;
        if (pread(pagemap, &entry, sizeof entry, static_cast<off_t>(p * sizeof entry)) ==
            sizeof entry)
          pages += static_cast<int>(entry >> 63);
      }
    }
    return pages;
  };
  const auto checksum = [] {
    // Reading every byte brings all the pages into memory, which the counts below rely on. The sum
    // depends on the order of the bytes, so it notices moved ones as well as changed ones.
    uint64_t sum = 0;
    for (const EmbeddedResource& r : AllResources())
      for (const unsigned char* b = r.Begin; b < r.End; ++b) sum = sum * 31 + *b;
    return sum;
  };
  const uint64_t before = checksum();
  const int read = residentPages();
  // Guards the test itself: with hardly any pages resident, finding none later would prove
  // nothing.
  EXPECT_GT(read, 100);
  std::vector<PlatformEvent> events;
  // The time passed in is five seconds ahead, so the housekeeping falls due without waiting.
  platform_.Housekeeping(SDL_GetTicks() + 5000, events);
  // This count must come before the next checksum, which reads the pages back in.
  EXPECT_EQ(residentPages(), 0);
  EXPECT_EQ(checksum(), before);
  EXPECT_EQ(residentPages(), read);
  close(pagemap);
}

TEST_F(SdlPlatformTest, FilesAreReadAndReplacedWhole) {
  TempDir dir;
  const std::string path = dir / "QuillSA.dat";
  EXPECT_FALSE(platform_.FileExists(path));
  std::string bytes = "stale";
  EXPECT_FALSE(platform_.ReadFile(path, bytes, 1024));
  EXPECT_EQ(bytes, "stale") << "a failed read leaves the buffer alone";

  // The length is given because of the zero byte in the middle: 3 + 2 + 3 + 1 + 5 = 14. The line
  // end and the zero must both come back unchanged, so files are treated as plain bytes.
  const std::string first("one\r\ntwo\0three", 14);
  ASSERT_TRUE(platform_.WriteFileAtomic(path, first));
  EXPECT_TRUE(platform_.FileExists(path));
  ASSERT_TRUE(platform_.ReadFile(path, bytes, 1024));
  EXPECT_EQ(bytes, first);

  // An unusual mode, so that a replacement made with default permissions would show.
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(platform_.WriteFileAtomic(path, "2"));
  EXPECT_EQ(ReadBytes(path), "2");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
  // Empty content is a valid write: the file stays and has no bytes, rather than being refused or
  // removed.
  ASSERT_TRUE(platform_.WriteFileAtomic(path, ""));
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"QuillSA.dat"}) << "no temporary is left";

  EXPECT_FALSE(platform_.FileExists(dir.Path()));
  EXPECT_FALSE(platform_.ReadFile(dir.Path(), bytes, 1024));
}

TEST_F(SdlPlatformTest, FailedWritesLeaveTheOldFileAndNoTemporary) {
  TempDir dir;
  const std::string path = dir / "Quill.ini";
  WriteBytes(path, "old");
  fs::create_directory(dir / "QuillRC.txt");  // a directory where the file should go
  EXPECT_FALSE(platform_.WriteFileAtomic(dir / "QuillRC.txt", "new"));
  // The parent folder does not exist, and a write does not create it.
  EXPECT_FALSE(platform_.WriteFileAtomic(dir / "missing/Quill.ini", "new"));
  EXPECT_EQ(ReadBytes(path), "old");
  // Neither failure may leave anything beside the two entries made above.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Quill.ini", "QuillRC.txt"}));
  if (geteuid() != 0) {
    // A folder we may not write into (root may write anywhere).
    chmod(dir.Path().c_str(), 0500);
    // The folder's mode forbids new files in it, while the old file's own mode is unchanged. A
    // refusal therefore shows that the new content goes into a new file first and not over the old
    // one.
    EXPECT_FALSE(platform_.WriteFileAtomic(path, "new"));
    // Writing is allowed again before the test ends, as the folder's content could not be deleted
    // otherwise.
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(ReadBytes(path), "old");
  }
}

TEST_F(SdlPlatformTest, OpenDocumentPassesThePathAsOneArgument) {
  // A fake xdg-open first on PATH records its arguments.
  TempDir dir;
  const std::string script = dir / "xdg-open";
  // The script writes each argument on a line of its own, so a path split at its spaces would show
  // as several lines.
  WriteBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
  chmod(script.c_str(), 0755);
  const char* oldPath = std::getenv("PATH");
  // Copied, because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  const std::string saved = oldPath ? oldPath : "";
  setenv("PATH", (dir.Path() + ":" + saved).c_str(), 1);
  // A space, a semicolon and a command substitution: passed through a shell, the name would fall
  // apart and create a file called pwned.
  const std::string doc = dir / "Quill RC; $(touch pwned).txt";
  platform_.OpenDocument(doc);
  setenv("PATH", saved.c_str(), 1);
  // The viewer runs as a process of its own, so its output is awaited for up to 200 x 10 ms, two
  // seconds.
  for (int i = 0; i < 200 && !fs::exists(script + ".args"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The shell creates the output file before anything is printed into it; the short pause lets the
  // text follow.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ReadBytes(script + ".args"), doc + "\n");
  // Looked for in both the working folder and the temporary one, as a shell could have been
  // started in either.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(SdlPlatformTest, OpenDocumentWithoutAViewerIsLoggedAndHarmless) {
  TempDir dir;  // an empty PATH: no xdg-open to start
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  setenv("PATH", dir.Path().c_str(), 1);
  ::testing::internal::CaptureStderr();
  platform_.OpenDocument(dir / "QuillRC.txt");
  // Ends the capture before any check, so that a failure message reaches the real error output
  // again.
  const std::string log = ::testing::internal::GetCapturedStderr();
  setenv("PATH", saved.c_str(), 1);
  EXPECT_NE(log.find("cannot open " + (dir / "QuillRC.txt")), std::string::npos) << log;
}

TEST_F(SdlPlatformTest, ClockAndScreenAnswer) {
  const LocalDateTime now = platform_.Now();
  EXPECT_GE(now.Year, 2024);
  EXPECT_GE(now.Month, 1);
  EXPECT_LE(now.Month, 12);
  int w = 0, h = 0;
  platform_.ScreenSize(w, h);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  const uint32_t t0 = platform_.TickCount();
  platform_.Sleep(20);
  // The difference of two unsigned tick counts stays right even if the counter wraps round in
  // between.
  EXPECT_GE(platform_.TickCount() - t0, 20u);
}

}  // namespace
}  // namespace quill
