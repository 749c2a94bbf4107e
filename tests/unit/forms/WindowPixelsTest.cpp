// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "FormFixture.h"
#include "forms/TApplication.h"
#include "forms/TForm.h"
#include "graphics/TCanvas.h"
#include "headless/THeadlessBackend.h"

namespace {

constexpr TPixel Garbage = 0x123456;

// Lends each window pixels of its own, as a window system's frame buffer does: new ones, full of
// garbage, whenever the window's size changes, the old ones freed at once (a form still drawing
// into them is caught by the sanitizers).
class LendingBackend : public THeadlessBackend {
 public:
  struct Lent {
    std::vector<TPixel> Pixels;
    TSize Size;
  };
  // Lends pixels one pixel wider than the window, which a form must not draw into.
  bool WrongSize = false;
  // The next pixels lent are new ones at the same address as the last.
  bool ReplaceInPlace = false;
  // How many presents came from pixels other than the lent ones (each one a copy).
  int Copies = 0;

  TWindowPixels WindowPixels(TWindowHandle handle) override {
    const Window* window = FindWindow(handle);
    if (!window) return {};
    const TSize size{window->Size.cx + (WrongSize ? 1 : 0), window->Size.cy};
    auto& lent = lent_[handle];
    bool replaced = false;
    if (!lent || lent->Size.cx != size.cx || lent->Size.cy != size.cy || ReplaceInPlace) {
      if (lent && ReplaceInPlace) {
        // The same memory, handed out as new pixels: the window system reused it.
        std::fill(lent->Pixels.begin(), lent->Pixels.end(), Garbage);
      } else {
        lent = std::make_unique<Lent>(
            Lent{std::vector<TPixel>(std::size_t(size.cx) * size.cy, Garbage), size});
      }
      replaced = true;
      ReplaceInPlace = false;
    }
    return {lent->Pixels.data(), size.cx, size.cy, replaced};
  }

  void Present(TWindowHandle handle, const TBitmap& pixels, std::span<const TRect> areas) override {
    const Lent* lent = LentTo(handle);
    if (!lent || pixels.ForeignPixels() != lent->Pixels.data()) ++Copies;
    THeadlessBackend::Present(handle, pixels, areas);
  }

  const Lent* LentTo(TWindowHandle handle) const {
    auto it = lent_.find(handle);
    return it == lent_.end() ? nullptr : it->second.get();
  }

 private:
  std::map<TWindowHandle, std::unique_ptr<Lent>> lent_;
};

bool AllAre(const std::vector<TPixel>& pixels, TPixel value) {
  return std::all_of(pixels.begin(), pixels.end(), [&](TPixel p) { return p == value; });
}

bool ScreenIsAll(const TBitmap& screen, TColor color) {
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) {
      if (screen.Canvas()->Pixel(x, y) != color) return false;
    }
  }
  return true;
}

class WindowPixelsTest : public TFormFixture<LendingBackend> {
 protected:
  WindowPixelsTest() { form_->Color = clRed; }

  void Show(int width, int height) {
    form_->SetBounds(0, 0, width, height);
    form_->Show();
    application_->ProcessMessages();
  }
  const TBitmap& Screen() { return backend_->FindWindow(form_->Handle())->Pixels; }
  const LendingBackend::Lent* Lent() { return backend_->LentTo(form_->Handle()); }
};

TEST_F(WindowPixelsTest, AShownFormPaintsStraightIntoTheWindowsOwnPixels) {
  Show(40, 30);
  ASSERT_NE(Lent(), nullptr);
  EXPECT_TRUE(AllAre(Lent()->Pixels, ColorToPixel(clRed)));
  EXPECT_TRUE(ScreenIsAll(Screen(), clRed));
  EXPECT_EQ(backend_->Copies, 0);
}

// The window's new pixels hold garbage until the form has painted all of them again; none of it
// reaches the screen.
TEST_F(WindowPixelsTest, AResizedWindowIsPaintedWhollyInItsNewPixels) {
  Show(40, 30);
  backend_->ResizeWindow(form_->Handle(), 64, 48);
  application_->ProcessMessages();
  ASSERT_EQ(Lent()->Size.cx, 64);
  EXPECT_TRUE(AllAre(Lent()->Pixels, ColorToPixel(clRed)));
  EXPECT_EQ(Screen().Width(), 64);
  EXPECT_TRUE(ScreenIsAll(Screen(), clRed));
  EXPECT_EQ(backend_->Copies, 0);
}

TEST_F(WindowPixelsTest, NewPixelsAtTheOldAddressArePaintedWholly) {
  Show(40, 30);
  backend_->ReplaceInPlace = true;
  form_->InvalidateRect({0, 0, 1, 1}, true);
  application_->ProcessMessages();
  EXPECT_TRUE(AllAre(Lent()->Pixels, ColorToPixel(clRed)));
  EXPECT_TRUE(ScreenIsAll(Screen(), clRed));
}

TEST_F(WindowPixelsTest, PixelsOfAnotherSizeAreLeftAloneAndTheFormPresentsItsOwn) {
  backend_->WrongSize = true;
  Show(40, 30);
  EXPECT_TRUE(AllAre(Lent()->Pixels, Garbage));
  EXPECT_TRUE(ScreenIsAll(Screen(), clRed));
  EXPECT_GT(backend_->Copies, 0);
}

}  // namespace
