/*
 * Decodes the main window's embedded pictures, the common sheets in one call and the title and
 * weak-point pictures on demand.
 */
#include "render/Compositor.h"

#include "render/Pictures.h"

namespace quill {

Compositor::Compositor()
    : BackBuffer(kMainWidth, kMainHeight),
      CleanScreen(kMainWidth, kMainHeight),
      MainScreen(kMainWidth, kMainHeight) {}

void Compositor::LoadSheets() {
  ButtonSheet = std::move(*LoadJpegResource("button"));
  PartsSheet = std::move(*LoadBitmapResource("parts"));
  GaugeSheet = std::move(*LoadJpegResource("gauge"));
  DigitSheet = std::move(*LoadBitmapResource("mininum"));
  OrganSheet = std::move(*LoadBitmapResource("organ"));
  // Replaces the whole surface, so anything drawn into it earlier is lost; CleanScreen keeps its
  // old content until TakeCleanScreen.
  BackBuffer = std::move(*LoadBitmapResource("base"));
}

void Compositor::LoadTitleSheet() {
  // A sheet still held is reused; one emptied after drawing is decoded again.
  if (TitleSheet.Empty()) TitleSheet = std::move(*LoadJpegResource("ship"));
}

const Surface& Compositor::WeakBackdrop() {
  if (weakBackdrop_.Empty()) weakBackdrop_ = std::move(*LoadBitmapResource("weak"));
  return weakBackdrop_;
}

}  // namespace quill
