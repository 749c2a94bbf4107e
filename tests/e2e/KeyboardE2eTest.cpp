// SPDX-License-Identifier: GPL-3.0-or-later
// Real keys through XTest, on a US and on a French (AZERTY) layout.
#include <set>

#include "PimboSession.h"
#include "support/FirstKeys.h"
#include "unit/toy/SpriteLooks.h"
// Xlib after the test headers: its macros would break them.
// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

namespace {

using namespace std::chrono_literals;

std::unique_ptr<TBitmap> EmptySprite() {
  auto sprite = std::make_unique<TBitmap>();
  sprite->SetSize(64, 64);
  sprite->Canvas()->Brush.Color = clFuchsia;
  sprite->Canvas()->FillRect({0, 0, 64, 64});
  return sprite;
}

// The toy on its own X server with the keyboard layout `layout`, set before the toy starts.
// Its intro window is closed by the first key, and the sprite is kept near the bottom-left
// corner, away from where the intro window was.
class KeyboardSession {
 public:
  static constexpr TPoint Pointer{150, 600};
  static constexpr TPoint SpriteAt{Pointer.x - 32, Pointer.y - 32};
  static constexpr TRect Around{60, 510, 260, 700};

  explicit KeyboardSession(const std::string& layout)
      : pimbo_(XSession::Options{.Layout = layout}) {
    ready_ = pimbo_.X().LayoutSet() && pimbo_.Ready();
    if (!ready_) return;
    pimbo_.X().MovePointer(Pointer.x, Pointer.y);
    ready_ = pimbo_.CloseIntro() && ShowsWithin(Around, SpriteAt, pimbo_.Rabbit());
  }

  XSession& X() { return pimbo_.X(); }
  bool Ready() const { return ready_; }
  bool LayoutSet() { return pimbo_.X().LayoutSet(); }
  pid_t Pid() const { return pimbo_.Pid(); }
  const TBitmap& Background() const { return pimbo_.Background(); }

  bool ShowsWithin(const TRect& area, TPoint at, const TBitmap& sprite,
                   std::chrono::milliseconds timeout = 5s) {
    return XSession::WaitUntil([&] { return Differences(area, at, sprite).empty(); }, timeout);
  }
  // Empty when the sprite, where the pointer keeps it, shows `sprite` over the background.
  std::string SpriteShows(const TBitmap& sprite) {
    ShowsWithin(Around, SpriteAt, sprite);
    return Differences(Around, SpriteAt, sprite);
  }
  std::string Differences(const TRect& area, TPoint at, const TBitmap& sprite,
                          const TBitmap* background = nullptr) {
    auto shown = X().Grab(area);
    return SceneDifferences(*shown, area, background ? *background : Background(), sprite, at);
  }
  bool Running() { return X().IsRunning(Pid()); }
  // Alt+F4 as a person types it; true when the toy then ends with status 0.
  bool QuitsOnAltF4() {
    X().Key("Alt_L", true);
    X().Tap("F4");
    X().Key("Alt_L", false);
    int status = -1;
    return X().WaitForExit(Pid(), 3s, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  PimboSession pimbo_;
  bool ready_ = false;
};

TEST(KeyboardE2e, UsLayout) {
  KeyboardSession toy("us");
  ASSERT_TRUE(toy.Ready()) << "layout set: " << toy.LayoutSet();
  XSession& x = toy.X();

  auto letterB = TypeTheFirstKeys([&](const std::string& key) { x.Tap(key); },
                                  [&](const TBitmap& sprite) { return toy.SpriteShows(sprite); });

  // A stamp, then Escape: the stamp goes, the sprite stays.
  x.Click(1);
  x.MovePointer(400, 600);
  const TRect both{60, 510, 500, 700};
  TBitmap stamped;
  stamped.SetSize(1024, 768);
  stamped.Canvas()->Draw(0, 0, toy.Background());
  letterB->Transparent = true;
  letterB->TransparentMode = tmFixed;
  stamped.Canvas()->Draw(KeyboardSession::SpriteAt.x, KeyboardSession::SpriteAt.y, *letterB);
  EXPECT_TRUE(XSession::WaitUntil([&] {
    return toy.Differences(both, {368, 568}, *letterB, &stamped).empty();
  })) << toy.Differences(both, {368, 568}, *letterB, &stamped);
  x.Tap("Escape");
  EXPECT_TRUE(toy.ShowsWithin(both, {368, 568}, *letterB))
      << toy.Differences(both, {368, 568}, *letterB);
  x.MovePointer(KeyboardSession::Pointer.x, KeyboardSession::Pointer.y);

  x.Tap("F4");
  EXPECT_EQ(toy.SpriteShows(*TransparentResource(11004)), "") << "F4 alone shows the dog";
  EXPECT_TRUE(toy.Running());
  // Alt's key-down steps to the rooster; Alt+a types nothing.
  x.Key("Alt_L", true);
  x.Tap("a");
  x.Key("Alt_L", false);
  EXPECT_EQ(toy.SpriteShows(*TransparentResource(11005)), "");
  // The keypad without Num Lock is a cursor block; with it, it types digits and draws no shape.
  x.Tap("KP_Left");
  EXPECT_EQ(toy.SpriteShows(*TransparentResource(11004)), "");
  x.Tap("Num_Lock");
  x.Tap("KP_4");
  x.Tap("Num_Lock");
  EXPECT_EQ(toy.SpriteShows(*ReferenceCharacter('4', clBlue, 64)), "");

  // A held arrow keeps turning the pictures.
  std::set<int> seen;
  x.Key("Right", true);
  XSession::WaitUntil(
      [&] {
        for (int n = 1; n <= 8; ++n) {
          if (toy.Differences(KeyboardSession::Around, KeyboardSession::SpriteAt,
                              *TransparentResource(11000 + n))
                  .empty()) {
            seen.insert(n);
          }
        }
        return seen.size() >= 3;
      },
      4s);
  x.Key("Right", false);
  EXPECT_GE(seen.size(), 3u);

  EXPECT_TRUE(toy.QuitsOnAltF4());
}

TEST(KeyboardE2e, FrenchLayout) {
  KeyboardSession toy("fr");
  ASSERT_TRUE(toy.Ready()) << "layout set: " << toy.LayoutSet();
  XSession& x = toy.X();
  ASSERT_NE(XKeysymToKeycode(x.display(), XK_eacute), 0) << "not an AZERTY keyboard";

  // The digit keys give digit codes whatever they type: 'é' is ignored, the disc stays.
  x.Tap("eacute");
  EXPECT_EQ(toy.SpriteShows(*ShapeSprite(TShapeKind::Disc, clBlack)), "");
  x.Tap("agrave");
  EXPECT_EQ(toy.SpriteShows(*EmptySprite()), "") << "digit 0 typing 'a' grave: empty sprite";
  // Letters follow the layout: this is the key where US has Q.
  x.Tap("a");
  EXPECT_EQ(toy.SpriteShows(*ReferenceCharacter('A', clWhite, 64)), "");
  // AltGr is not Alt: it still types, here '@' over the empty sprite of digit 0.
  x.Key("ISO_Level3_Shift", true);
  x.Tap("agrave");
  x.Key("ISO_Level3_Shift", false);
  EXPECT_EQ(toy.SpriteShows(*ReferenceCharacter('@', clYellow, 64)), "");
  x.Tap("ampersand");
  EXPECT_EQ(toy.SpriteShows(*ShapeSprite(TShapeKind::Square, clGreen)), "");

  x.Tap("F3");
  EXPECT_EQ(toy.SpriteShows(*TransparentResource(11003)), "");
  x.Tap("F4");
  EXPECT_EQ(toy.SpriteShows(*TransparentResource(11004)), "");
  EXPECT_TRUE(toy.Running());
  EXPECT_TRUE(toy.QuitsOnAltF4());
}

}  // namespace
