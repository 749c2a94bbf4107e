// SPDX-License-Identifier: GPL-3.0-or-later
// An exception that escapes an event handler is the application object's to catch: it shows the
// error once and the program goes on, its drawing state intact.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "FormFixture.h"
#include "forms/TApplication.h"
#include "forms/TForm.h"
#include "graphics/TCanvas.h"
#include "headless/THeadlessBackend.h"

namespace {

class HandlerErrorTest : public TFormFixture<> {
 protected:
  HandlerErrorTest() : TFormFixture(TSize{640, 480}, 1000u) {
    form_->BorderStyle = bsNone;
    form_->SetBounds(0, 0, 200, 100);
    form_->Show();
    application_->ProcessMessages();
  }

  void Send(TBackendEvent event) {
    event.Window = form_->Handle();
    backend_->PushEvent(event);
    application_->ProcessMessages();
  }
};

TEST_F(HandlerErrorTest, APaintThatThrowsIsShownOnceAndLeavesTheCanvasUnclipped) {
  int paints = 0;
  form_->OnPaint = [&](TObject*) {
    ++paints;
    if (paints == 1) throw std::runtime_error("no more paint");
  };
  form_->InvalidateRect({10, 10, 20, 20}, false);
  application_->ProcessMessages();

  ASSERT_EQ(backend_->Errors().size(), 1u);
  EXPECT_NE(backend_->Errors().front().find("no more paint"), std::string::npos);
  // The clip of the failed paint must not leak into drawing outside a paint.
  EXPECT_EQ(form_->Canvas()->ClipRect(), form_->ClientRect());
  // The loop runs on: the next invalidation is painted, and no error is shown again.
  form_->InvalidateRect({30, 30, 40, 40}, false);
  application_->ProcessMessages();
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(backend_->Errors().size(), 1u);
  EXPECT_TRUE(form_->UpdateRect().IsEmpty());
}

TEST_F(HandlerErrorTest, AnInputHandlerThatThrowsIsShownOnceAndLaterEventsStillArrive) {
  int moves = 0, keys = 0;
  form_->OnMouseMove = [&](TObject*, TShiftState, int, int) {
    if (++moves == 1) throw std::logic_error("bad move");
  };
  form_->OnKeyDown = [&](TObject*, TKeyCode&, TShiftState) { ++keys; };
  backend_->PushEvent({.Kind = TBackendEventKind::MouseMove, .Window = form_->Handle()});
  backend_->PushEvent({.Kind = TBackendEventKind::KeyDown, .Key = VK_SPACE});
  Send({.Kind = TBackendEventKind::MouseMove, .X = 5, .Y = 5});

  EXPECT_EQ(backend_->Errors().size(), 1u);
  EXPECT_EQ(moves, 2);
  EXPECT_EQ(keys, 1) << "the event queued behind the failed one is still handled";
  EXPECT_FALSE(application_->Terminated());
}

}  // namespace
