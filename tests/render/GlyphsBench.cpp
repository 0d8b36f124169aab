// Rebuilding the glyph surfaces is what a style change (F / G) costs before the
// problem comes back; the system-font case renders every character with the
// desktop's text output.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "render/Glyphs.h"

namespace quill {
namespace {

// Glyphs keeps references to these fields, so BuildWith declares this object first and it outlives
// the Glyphs that uses it.
struct Bench {
  Compositor screen;
  int miniFont = 0;
  int greatFont = 0;
  bool spell = true;
};

enum class Which { Small, Big, All };

void BuildWith(benchmark::State& state, Platform& platform, int style, Which which) {
  Bench b;
  b.screen.LoadSheets();
  Glyphs glyphs(b.screen, platform, GlyphFields{b.miniFont, b.greatFont, b.spell, nullptr});
  glyphs.BuildFontList();
  // Style 0 is the embedded design and styles 1 to FontCount() are installed faces, so style 1
  // cannot run where none was found.
  if (style > glyphs.FontCount()) {
    state.SkipWithError("no installed Japanese font");
    return;
  }
  // Written once the list is built and the number is known to be valid; Glyphs reads the new
  // styles through its references.
  b.miniFont = style;
  b.greatFont = style;
  for (auto _ : state) {
    switch (which) {
      case Which::Small:
        glyphs.BuildSmallFonts();
        break;
      case Which::Big:
        glyphs.BuildBigFonts();
        break;
      case Which::All:
        glyphs.BuildAllFonts();
        break;
    }
    // Marks the pixels as used, so the optimiser cannot drop the work being timed.
    benchmark::DoNotOptimize(glyphs.BigFontA.Pixels().data());
  }
  // Style numbers start at 1 for the first name, hence the shift by one.
  if (style > 0) state.SetLabel(glyphs.FontNames()[static_cast<size_t>(style - 1)]);
}

// SDL is started on the first call only. A failed start is remembered as null, so both system-font
// benchmarks skip themselves without a second attempt; a started platform lives until the process
// ends.
SdlPlatform* RealFonts() {
  static SdlPlatform* platform = [] {
    // The final 0 keeps a driver already chosen in the environment. Both variables must be in
    // place before Init.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto* p = new SdlPlatform();
    if (!p->Init()) {
      delete p;
      return static_cast<SdlPlatform*>(nullptr);
    }
    return p;
  }();
  return platform;
}

void BM_BuildBigFontsEmbedded(benchmark::State& state) {
  HeadlessPlatform platform;
  BuildWith(state, platform, 0, Which::Big);
}
BENCHMARK(BM_BuildBigFontsEmbedded)->Unit(benchmark::kMillisecond);

// The start-up build of all five surfaces in the embedded design.
void BM_BuildAllFontsEmbedded(benchmark::State& state) {
  HeadlessPlatform platform;
  BuildWith(state, platform, 0, Which::All);
}
BENCHMARK(BM_BuildAllFontsEmbedded)->Unit(benchmark::kMillisecond);

void BM_BuildBigFontsSystemFont(benchmark::State& state) {
  SdlPlatform* platform = RealFonts();
  if (platform == nullptr) {
    state.SkipWithError("SDL did not start");
    return;
  }
  BuildWith(state, *platform, 1, Which::Big);
}
BENCHMARK(BM_BuildBigFontsSystemFont)->Unit(benchmark::kMillisecond);

void BM_BuildSmallFontsSystemFont(benchmark::State& state) {
  SdlPlatform* platform = RealFonts();
  if (platform == nullptr) {
    state.SkipWithError("SDL did not start");
    return;
  }
  BuildWith(state, *platform, 1, Which::Small);
}
BENCHMARK(BM_BuildSmallFontsSystemFont)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill
