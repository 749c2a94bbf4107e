// SPDX-License-Identifier: GPL-3.0-or-later
// A moving thing's area is painted and presented apart from the rest of the update area, in
// place of the one it asked for before, and erasing still reaches the area asked to be erased.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "forms/TApplication.h"
#include "forms/TForm.h"
#include "graphics/TCanvas.h"
#include "headless/THeadlessBackend.h"

namespace {

TEST(UpdateAreas, AMovingAreaReplacesItsUnpaintedPredecessorAndIsPaintedApart) {
  auto owned = std::make_unique<THeadlessBackend>(TSize{640, 480}, 1000);
  THeadlessBackend* backend = owned.get();
  TApplication application(std::move(owned));
  TForm* form = application.Create<TForm>();
  form->BorderStyle = bsNone;
  form->Color = clWhite;
  form->SetBounds(0, 0, 640, 480);
  form->Show();
  application.ProcessMessages();
  std::vector<TRect> painted;
  std::vector<TColor> foundThere;
  form->OnPaint = [&](TObject*) {
    TCanvas& canvas = *form->Canvas();
    painted.push_back(canvas.ClipRect());
    foundThere.push_back(canvas.Pixel(canvas.ClipRect().Left, canvas.ClipRect().Top));
    canvas.Brush.Color = clYellow;
    canvas.FillRect(canvas.ClipRect());
  };
  form->Canvas()->Brush.Color = clBlack;
  form->Canvas()->FillRect(form->ClientRect());
  application.ProcessMessages();
  auto& presents = backend->FindWindow(form->Handle())->Presents;
  presents.clear();

  form->InvalidateRect({10, 10, 50, 50}, true);
  form->InvalidateMovingRect({300, 10, 340, 50});
  form->InvalidateMovingRect({500, 400, 540, 440});
  const std::vector<TRect> apart{{10, 10, 50, 50}, {500, 400, 540, 440}};
  EXPECT_EQ(form->UpdateAreas(), apart);
  EXPECT_EQ(form->UpdateRect(), (TRect{10, 10, 540, 440}));
  application.ProcessMessages();

  EXPECT_EQ(painted, apart);
  EXPECT_EQ(presents, (std::vector<std::vector<TRect>>{apart})) << "in one present";
  EXPECT_EQ(foundThere, (std::vector<TColor>{clWhite, clBlack})) << "erased only where asked";
  EXPECT_EQ(form->Canvas()->Pixel(320, 20), clBlack) << "a replaced area was painted";
  EXPECT_TRUE(form->UpdateAreas().empty());

  // Close together they are one paint.
  form->InvalidateRect({10, 10, 50, 50}, false);
  form->InvalidateMovingRect({60, 10, 100, 50});
  EXPECT_EQ(form->UpdateAreas(), (std::vector<TRect>{{10, 10, 100, 50}}));
}

}  // namespace
