// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sdl/X11RaiseNews.h"

// Xlib's macros last: they would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// Stands for a shown window: only its address is compared.
SDL_Window* const Intro = reinterpret_cast<SDL_Window*>(0x10);
// Must differ from Intro, so that the two can form different lists of windows.
SDL_Window* const Main = reinterpret_cast<SDL_Window*>(0x20);
// The values only need to be distinct: IntroX is the X window that was raised, OtherX one that was
// not, and DesktopAtom the one property whose change counts as news.
constexpr unsigned long IntroX = 0x600004, OtherX = 0x200123, Root = 0x50d, DesktopAtom = 300;

// The subsystem tag says which member of the message union is filled, so it is set along with the
// X11 event.
SDL_SysWMmsg Message(const XEvent& event) {
  SDL_SysWMmsg message{};
  message.subsystem = SDL_SYSWM_X11;
  message.msg.x11.event = event;
  return message;
}

// Leaves the state just after a raise of Intro at `ms`, with no event noticed since; the tests
// start from it.
X11RaiseNews RaisedIntroAt(std::uint32_t ms) {
  X11RaiseNews news;
  news.Remember({Intro}, {IntroX}, DesktopAtom, ms);
  return news;
}

// With the raise at 5000, the same list is refused at 5999, after 999 ms, and accepted at 6000,
// after a full second. A different list is accepted at once, even when it still contains Intro.
// Asking does not count as raising: `news` is const and only Remember records a raise.
TEST(RaiseNews, ARaiseIsMadeAgainOnlyForOtherWindowsOrOnceASecondWhenNothingCame) {
  X11RaiseNews fresh;
  EXPECT_TRUE(fresh.Worthwhile({Intro}, 0));
  const X11RaiseNews news = RaisedIntroAt(5000);
  EXPECT_FALSE(news.Worthwhile({Intro}, 5000));
  EXPECT_FALSE(news.Worthwhile({Intro}, 5999));
  EXPECT_TRUE(news.Worthwhile({Intro}, 6000));
  EXPECT_TRUE(news.Worthwhile({Main, Intro}, 5001));
  EXPECT_TRUE(news.Worthwhile({Main}, 5001));
}

TEST(RaiseNews, WhatMayUndoARaise) {
  struct Case {
    const char* What;
    XEvent Event;
    bool News;
  };
  // Sets no window, so the rows built with it turn on the event type alone.
  auto event = [](int type) {
    XEvent e{};
    e.type = type;
    return e;
  };
  // The two IntroX rows differ only in `synthetic` and both expect no news, so there it is the
  // window that decides.
  auto configure = [](unsigned long window, bool synthetic) {
    XEvent e{};
    e.type = ConfigureNotify;
    e.xconfigure.window = window;
    e.xconfigure.send_event = synthetic;
    return e;
  };
  auto property = [](unsigned long window, unsigned long atom) {
    XEvent e{};
    e.type = PropertyNotify;
    e.xproperty.window = window;
    e.xproperty.atom = atom;
    return e;
  };
  const Case cases[] = {
      {"another window restacked or moved", configure(OtherX, false), true},
      {"the manager's answer to the raise", configure(IntroX, true), false},
      {"the raised window itself restacked", configure(IntroX, false), false},
      {"a window mapped", event(MapNotify), true},
      {"a window unmapped", event(UnmapNotify), true},
      {"a window reparented", event(ReparentNotify), true},
      {"a window destroyed", event(DestroyNotify), true},
      {"a window circulated", event(CirculateNotify), true},
      {"a key pressed", event(KeyPress), true},
      {"a button pressed", event(ButtonPress), true},
      {"the desktop switched", property(Root, DesktopAtom), true},
      {"the manager's list of windows updated", property(Root, DesktopAtom + 1), false},
      {"a key released", event(KeyRelease), false},
      {"the pointer moved", event(MotionNotify), false},
      {"the focus moved", event(FocusIn), false},
  };
  for (const Case& c : cases) {
    // Each case gets its own raise, so news from one event cannot carry over to the next. Asking
    // at 5001, 1 ms after the raise, keeps the one-second rule from giving true by itself.
    X11RaiseNews news = RaisedIntroAt(5000);
    news.Notice(Message(c.Event));
    EXPECT_EQ(news.Worthwhile({Intro}, 5001), c.News) << c.What;
  }
}

TEST(RaiseNews, AWindowGoingAwayForgetsTheRaises) {
  // A new window may be given the address of one that went.
  X11RaiseNews news = RaisedIntroAt(5000);
  // Without this call the same list 1 ms after its raise would be refused, as in the first test.
  news.Forget();
  EXPECT_TRUE(news.Worthwhile({Intro}, 5001));
}

}  // namespace
