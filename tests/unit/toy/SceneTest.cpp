// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToyFixture.h"

namespace {

class SceneTest : public ToyFixture {
 protected:
  // Every pixel of `area` on screen is the background with the sprite at `spriteAt` over it.
  void ExpectScene(const TBitmap& background, TPoint spriteAt, const TRect& area) {
    EXPECT_EQ(ScreenDifferences(background, area, spriteAt), "");
  }
};

TEST_F(SceneTest, StartsFullScreenWithTheRabbitAtItsStartingPlace) {
  Start({1024, 768});
  EXPECT_EQ(MainWindow->Width(), 1024);
  EXPECT_EQ(MainWindow->Height(), 768);
  EXPECT_EQ(MainWindow->ScreenBitmap->Width(), 1024);
  EXPECT_EQ(MainWindow->ScreenBitmap->Height(), 768);
  EXPECT_EQ(MainWindow->SpritePos, (TPoint{32, 32}));
  EXPECT_FALSE(backend_->CursorVisible());
  auto background = ExpectedBackground(1024, 768);
  ExpectScene(*background, {32, 32}, {0, 0, 200, 200});
}

TEST_F(SceneTest, BackgroundIsCroppedOrStretchedToTheScreen) {
  // 688 x 453 is the window's own design size: shown at it, the window is never resized.
  for (TSize screen :
       {TSize{640, 480}, TSize{688, 453}, TSize{800, 600}, TSize{1024, 768}, TSize{1280, 600}}) {
    SCOPED_TRACE(testing::Message() << screen.cx << "x" << screen.cy);
    Start(screen);
    auto background = ExpectedBackground(screen.cx, screen.cy);
    // Far from the sprite's starting place: the whole width of the bottom rows.
    ExpectScene(*background, {32, 32}, {0, screen.cy - 40, screen.cx, screen.cy});
    const bool stretched = screen.cx > 800 || screen.cy > 600;
    EXPECT_EQ(MainWindow->BackgroundBitmap->Width(), stretched ? screen.cx : 800);
    TearDown();
  }
}

TEST_F(SceneTest, SpriteFollowsThePointerCentredOnIt) {
  Start();
  MoveMouse(300, 200);
  Pump();
  EXPECT_EQ(MainWindow->SpritePos, (TPoint{268, 168}));
  auto background = ExpectedBackground(1024, 768);
  // Both the old place and the new one are right.
  ExpectScene(*background, {268, 168}, {0, 0, 400, 300});
}

TEST_F(SceneTest, PointerAtTheCornerShowsOnlyTheSpritesBottomRightQuarter) {
  Start();
  MoveMouse(0, 0);
  Pump();
  EXPECT_EQ(MainWindow->SpritePos, (TPoint{-32, -32}));
  auto background = ExpectedBackground(1024, 768);
  ExpectScene(*background, {-32, -32}, {0, 0, 100, 100});
}

TEST_F(SceneTest, PointerBeyondTheWindowStillMovesTheSprite) {
  Start();
  MoveMouse(1100, -20, ssLeft);
  Pump();
  EXPECT_EQ(MainWindow->SpritePos, (TPoint{1068, -52}));
}

// A move repaints the box from the old place to the new one; what reaches the screen is only
// what changed in it, where the sprite was and where it is, in one present.
TEST_F(SceneTest, AMoveInvalidatesTheBoxAndPresentsOnlyWhereTheSpriteWasAndIs) {
  Start();
  MoveMouse(100, 100);
  Pump();
  const TRect bothPlaces{68, 63, 142, 132};
  MainWindow->HandleMouseMove(MainWindow, 0, 110, 95);
  EXPECT_EQ(MainWindow->UpdateRect(), bothPlaces) << "before the paint";
  EXPECT_EQ(MainWindow->PrevSpritePos, (TPoint{78, 63}));
  Pump();
  auto& presents = backend_->FindWindow(MainWindow->Handle())->Presents;
  ASSERT_FALSE(presents.empty());
  ASSERT_EQ(presents.back().size(), 1u) << "overlapping places are one area";
  EXPECT_TRUE(LiesWithin(presents.back()[0], bothPlaces));

  MainWindow->ScreenBitmap->Canvas()->TakeChangedAreas();
  MainWindow->HandleMouseMove(MainWindow, 0, 900, 95);
  EXPECT_EQ(MainWindow->UpdateRect(), (TRect{78, 63, 932, 127}));
  Pump();
  const TRect was{78, 63, 142, 127}, is{868, 63, 932, 127};
  ASSERT_EQ(presents.back().size(), 2u);
  EXPECT_TRUE(LiesWithin(presents.back()[0], was));
  EXPECT_TRUE(LiesWithin(presents.back()[1], is));
  // Composing the box wrote only the two places too: the background where the sprite was, the
  // sprite where it is.
  EXPECT_EQ(MainWindow->ScreenBitmap->Canvas()->TakeChangedAreas(), (std::vector<TRect>{was, is}));
  ExpectScene(*ExpectedBackground(1024, 768), {868, 63}, {0, 0, 1024, 200});

  // Painted again with nothing changed: nothing to present. Exposed: all of it.
  const std::size_t before = presents.size();
  MainWindow->InvalidateRect(MainWindow->ClientRect(), false);
  Pump();
  EXPECT_EQ(presents.size(), before);
  backend_->PushEvent({.Kind = TBackendEventKind::Exposed, .Window = MainWindow->Handle()});
  Pump();
  EXPECT_EQ(presents.back(), (std::vector<TRect>{{0, 0, 1024, 768}}));
}

TEST_F(SceneTest, ManyMovesInOneTurnArePaintedOnce) {
  Start();
  auto& presents = backend_->FindWindow(MainWindow->Handle())->Presents;
  const std::size_t before = presents.size();
  for (int i = 0; i < 100; ++i) MoveMouse(100 + i, 100);
  Pump();
  EXPECT_EQ(presents.size(), before + 1);
}

// Between two paints the sprite passes through places that were never on screen: the paint
// after a burst covers where the sprite was last shown and where it is now, not the whole path,
// and still shows a stamp left on the way.
TEST_F(SceneTest, ABurstIsPaintedWhereTheSpriteWasShownAndWhereItIsNowOnly) {
  for (const bool clickOnTheWay : {false, true}) {
    SCOPED_TRACE(clickOnTheWay ? "a click and a key on the way" : "moves only");
    Start();
    MoveMouse(100, 100);
    Pump();
    auto background = ExpectedBackground(1024, 768);
    auto& presents = backend_->FindWindow(MainWindow->Handle())->Presents;
    presents.clear();
    // Straight to the handlers, as the turn of the loop hands them what queued up.
    for (int i = 1; i <= 800; ++i) {
      MainWindow->HandleMouseMove(MainWindow, 0, 100 + i, 100 + i * 5 / 8);
      if (clickOnTheWay && i == 400) {
        MainWindow->HandleMouseDown(MainWindow, mbLeft, 0, 500, 350);
        background->Canvas()->Draw(468, 318, *MainWindow->SpriteBitmap);
        TKeyCode f3 = VK_F1 + 2;
        MainWindow->HandleKeyDown(MainWindow, f3, 0);
      }
    }
    if (!clickOnTheWay) {
      const std::vector<TRect> lastShownAndNow{{68, 68, 133, 132}, {868, 568, 932, 632}};
      EXPECT_EQ(MainWindow->UpdateAreas(), lastShownAndNow) << "before the paint";
      Pump();
      ASSERT_EQ(presents.size(), 1u);
      ASSERT_EQ(presents[0].size(), 2u);
      EXPECT_TRUE(LiesWithin(presents[0][0], lastShownAndNow[0]));
      EXPECT_TRUE(LiesWithin(presents[0][1], lastShownAndNow[1]));
    }
    Pump();
    ExpectScene(*background, {868, 568}, {0, 0, 1024, 768});
    TearDown();
  }
}

TEST_F(SceneTest, EveryButtonStampsAndTheStampShowsOnceTheSpriteLeaves) {
  Start();
  auto background = ExpectedBackground(1024, 768);
  const TBitmap& rabbit = *MainWindow->SpriteBitmap;
  const struct {
    TMouseButton button;
    TPoint at;
  } clicks[] = {{mbLeft, {200, 300}}, {mbRight, {400, 300}}, {mbMiddle, {600, 300}}};
  for (const auto& click : clicks) {
    MoveMouse(click.at.x, click.at.y);
    Click(click.at.x, click.at.y, click.button);
    Pump();
    // The stamp paints nothing by itself.
    EXPECT_TRUE(MainWindow->UpdateRect().IsEmpty());
    background->Canvas()->Draw(click.at.x - 32, click.at.y - 32, rabbit);
  }
  MoveMouse(900, 700);
  Pump();
  MainWindow->Invalidate();
  Pump();
  ExpectScene(*background, {868, 668}, {150, 250, 700, 350});
}

TEST_F(SceneTest, ResizeToAnotherSizeDropsTheStampsTheSameSizeKeepsThem) {
  Start();
  Click(500, 500);
  Pump();
  const TColor stamped = MainWindow->BackgroundBitmap->Canvas()->Pixel(500, 500);
  auto background = ExpectedBackground(1024, 768);
  ASSERT_NE(stamped, background->Canvas()->Pixel(500, 500)) << "the rabbit has no pixel there";

  backend_->ResizeWindow(MainWindow->Handle(), 1024, 768);
  Pump();
  EXPECT_EQ(MainWindow->BackgroundBitmap->Canvas()->Pixel(500, 500), stamped);

  backend_->ResizeWindow(MainWindow->Handle(), 800, 600);
  Pump();
  EXPECT_EQ(MainWindow->ScreenBitmap->Width(), 800);
  auto unstretched = ExpectedBackground(800, 600);
  EXPECT_EQ(MainWindow->BackgroundBitmap->Canvas()->Pixel(500, 500),
            unstretched->Canvas()->Pixel(500, 500));
}

TEST_F(SceneTest, OnADenseScreenTheSceneIsTwiceAsBigEverywhere) {
  Start({1920, 1080}, 192);
  ASSERT_EQ(MainWindow->Scale, 2);
  EXPECT_EQ(MainWindow->SpritePos, (TPoint{64, 64}));
  auto background = ExpectedBackground(1920, 1080, 2);
  ExpectScene(*background, {64, 64}, {0, 0, 300, 300});

  MoveMouse(400, 400);
  Pump();
  MoveMouse(410, 395);
  Pump();
  EXPECT_EQ(MainWindow->SpritePos, (TPoint{346, 331}));
  const std::vector<TRect>& presented = backend_->FindWindow(MainWindow->Handle())->Presents.back();
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_TRUE(LiesWithin(presented[0], (TRect{336, 331, 474, 464})));

  Click(410, 395);
  MoveMouse(1500, 900);
  Pump();
  background->Canvas()->Draw(346, 331, *MainWindow->SpriteBitmap);
  ExpectScene(*background, {1436, 836}, {300, 300, 500, 500});
}

TEST_F(SceneTest, OnADenseScreenNoLargerThanThePictureItsTopLeftShowsTwiceAsBig) {
  for (TSize screen : {TSize{1280, 960}, TSize{1600, 1200}, TSize{1700, 1000}}) {
    SCOPED_TRACE(testing::Message() << screen.cx << "x" << screen.cy);
    Start(screen, 192);
    auto background = ExpectedBackground(screen.cx, screen.cy, 2);
    ExpectScene(*background, {64, 64}, {0, screen.cy - 40, screen.cx, screen.cy});
    TearDown();
  }
}

TEST_F(SceneTest, DestroyingTheWindowBringsThePointerBack) {
  Start();
  EXPECT_FALSE(backend_->CursorVisible());
  MainWindow->Close();
  EXPECT_TRUE(application_->Terminated());
  application_->Run();  // returns at once and destroys the forms
  EXPECT_TRUE(backend_->CursorVisible());
}

}  // namespace
