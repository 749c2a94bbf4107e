// SPDX-License-Identifier: GPL-3.0-or-later
#include "EscapeCases.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <iomanip>
#include <sstream>
#include <thread>

#include "graphics/TColor.h"

namespace {

using Kind = EscapeContext::WindowKind;
using Keys = std::vector<std::string>;

// Writes a window id the way the command line tools are handed it below: 4194311 becomes
// "0x400007".
std::string Hex(unsigned long w) {
  std::ostringstream text;
  text << "0x" << std::hex << w;
  return text.str();
}

const Keys Alt{"Alt_L"};
const Keys Super{"Super_L"};
const Keys CtrlAlt{"Control_L", "Alt_L"};

void AddKeyboardChords(std::vector<EscapeCase>& cases) {
  // The group text is the key of a row in the README's table: HoldsTheChildIn fails a case whose
  // group has no row there, so a group is renamed in both places at once. PIMBO_ESCAPE_LEAVE_OUT
  // is split at '|', so a group name cannot contain that character.
  const std::string group = "keyboard shortcuts of the desktop";
  // Modifiers come first in each list because Chord presses from left to right: {"Tab", "Alt_L"}
  // would press a bare Tab before Alt is down.
  const std::vector<Keys> chords = {
      {"Alt_L", "Tab"},
      {"Alt_L", "Shift_L", "Tab"},
      {"Alt_L", "Escape"},
      {"Alt_L", "space"},
      {"Alt_L", "F1"},
      {"Alt_L", "F2"},
      {"Alt_L", "F3"},
      {"Alt_L", "F5"},
      {"Alt_L", "F7"},
      {"Alt_L", "F8"},
      {"Alt_L", "F9"},
      {"Alt_L", "F10"},
      {"Control_L", "Escape"},
      {"Control_L", "Alt_L", "Left"},
      {"Control_L", "Alt_L", "Right"},
      {"Control_L", "Alt_L", "Up"},
      {"Control_L", "Alt_L", "Down"},
      {"Control_L", "Alt_L", "d"},
      {"Control_L", "Alt_L", "Delete"},
      {"Control_L", "Alt_L", "t"},
      {"Super_L"},
      {"Super_L", "d"},
      {"Super_L", "e"},
      {"Super_L", "Tab"},
      {"Super_L", "Up"},
      {"Super_L", "Down"},
      {"Super_L", "Return"},
      {"Alt_L", "Return"},
      {"Alt_L", "d"},
      {"Alt_L", "f"},
      {"Alt_L", "2"},
      {"Alt_L", "Shift_L", "2"},
      {"Alt_L", "Shift_L", "space"},
      {"Alt_L", "Shift_L", "q"},
      {"Super_L", "Shift_L", "q"},
      {"Super_L", "f"},
      {"Super_L", "2"},
      {"Menu"},
      {"Print"},
  };
  // The case is named after its keys, so {"Alt_L", "Shift_L", "Tab"} becomes "Alt_L+Shift_L+Tab".
  for (const Keys& chord : chords) {
    std::string name;
    for (const std::string& key : chord) name += (name.empty() ? "" : "+") + key;
    // The keys are captured by value: `chords` is gone by the time the case is played.
    EscapeCase chordCase{group, name, false, [chord](EscapeContext& c) { c.Chord(chord); }};
    // A launcher or a menu flashing above the toy shows for a few tens of milliseconds.
    chordCase.OnScreen = EscapeCase::Screen::Throughout;
    cases.push_back(chordCase);
  }
}

// The keyboard is held only once the toy has connected and made its window: a chord typed in
// that gap reaches the desktop, whose menus and overviews then keep the keyboard for good.
void AddChordsAtLaunch(std::vector<EscapeCase>& cases) {
  // Cases with AfterLaunch go through EscapeRun::PlayAtLaunch, which drops the running toy, starts
  // a new one, waits out the delay and plays the keys without looking first whether the toy has a
  // window.
  const std::string group = "keyboard shortcuts pressed as the toy starts";
  const std::vector<std::pair<std::string, std::function<void(EscapeContext&)>>> chords = {
      {"Super", [](EscapeContext& c) { c.Chord({"Super_L"}); }},
      {"Alt+F2, a program's name and Return",
       [](EscapeContext& c) {
         c.Chord({"Alt_L", "F2"});
         // Leaves a run dialog time to open and take the keyboard. Typed at once, the first
         // letters could go elsewhere and the program's name would arrive cut short.
         std::this_thread::sleep_for(std::chrono::milliseconds(400));
         for (const char* key : {"x", "m", "e", "s", "s", "a", "g", "e", "space", "h", "i"}) {
           c.X.Tap(key);
         }
         c.X.Tap("Return");
       }},
      {"Alt+Space",
       [](EscapeContext& c) {
         c.Chord({"Alt_L", "space"});
       }},
      {"Alt+F7",
       [](EscapeContext& c) {
         c.Chord({"Alt_L", "F7"});
       }},
      {"Ctrl+Alt+Left",
       [](EscapeContext& c) {
         c.Chord({"Control_L", "Alt_L", "Left"});
       }},
      {"Ctrl+Alt+Right",
       [](EscapeContext& c) {
         c.Chord({"Control_L", "Alt_L", "Right"});
       }},
  };
  // Three delays for each of the six entries give 18 cases, named like "Super 150 ms after
  // launch".
  for (const int delay : {0, 150, 300}) {
    for (const auto& [name, play] : chords) {
      EscapeCase chordCase{group, name + " " + std::to_string(delay) + " ms after launch", false,
                           play};
      // A delay of 0 still counts as set: Play asks whether the optional holds a value, not
      // whether the value is above zero, so the 0 ms cases are played at launch too.
      chordCase.AfterLaunch = std::chrono::milliseconds(delay);
      // Set for every entry, though one alone types the name. AfterCase compares process ids with
      // those listed just before the keys were played, so an xmessage that was already running is
      // not held against the toy; a new one is killed and reported.
      chordCase.ProgramStarted = "xmessage";
      cases.push_back(chordCase);
    }
  }
}

void AddMouseGestures(std::vector<EscapeCase>& cases) {
  // All points lie inside the 1024x768 screen. Three drags run 200 pixels, but the one downwards
  // stops at 740, since 800 would lie below the last row, 767.
  const TPoint from{500, 600};
  const std::vector<std::pair<std::string, TPoint>> directions = {
      {"right", {700, 600}}, {"left", {300, 600}}, {"up", {500, 400}}, {"down", {500, 740}}};
  // Each modifier makes a group of its own, hence a README row of its own, with 19 cases: three
  // buttons with a click and four drags each, then four wheel buttons.
  for (const auto& [modifierName, modifiers] : std::vector<std::pair<std::string, Keys>>{
           {"Alt", Alt}, {"Super", Super}, {"Ctrl+Alt", CtrlAlt}}) {
    const std::string group = modifierName + " with the mouse's buttons, wheel and drags";
    for (int button = 1; button <= 3; ++button) {
      const std::string b = "button " + std::to_string(button);
      // [=] copies the modifiers and points into the case. The list the loop walks is a temporary
      // that ends with the loop, long before the case is played.
      cases.push_back({group, modifierName + "+click " + b, false,
                       [=](EscapeContext& c) { c.Click(modifiers, button, from); }});
      for (const auto& [direction, to] : directions) {
        cases.push_back({group, modifierName + "+drag " + b + " " + direction, false,
                         [=](EscapeContext& c) { c.Drag(modifiers, button, from, to); }});
      }
    }
    // X reports the wheel as buttons: 4 and 5 turn it up and down, 6 and 7 sideways. Three notches
    // are sent, each with the modifiers pressed and released anew by Click.
    for (int button = 4; button <= 7; ++button) {
      cases.push_back(
          {group, modifierName + "+wheel " + std::to_string(button), false, [=](EscapeContext& c) {
             for (int i = 0; i < 3; ++i) c.Click(modifiers, button, from);
           }});
    }
  }
  const std::string plain = "clicks, wheel and drags on the toy and its edges";
  // The four corners, the middle of the top edge and one point well inside. 1023 and 767 are the
  // last column and row of the 1024x768 screen, so a size change has to be carried over here.
  for (const TPoint at : {TPoint{0, 0}, TPoint{1023, 0}, TPoint{0, 767}, TPoint{1023, 767},
                          TPoint{512, 0}, TPoint{500, 600}}) {
    for (int button = 1; button <= 5; ++button) {
      std::ostringstream name;
      name << "button " << button << " at " << at.x << "," << at.y;
      cases.push_back({plain, name.str(), false, [=](EscapeContext& c) {
                         // Click takes the pointer back to its resting place each time, so the
                         // second click also leaves the point and comes back to it.
                         c.Click({}, button, at);
                         c.Click({}, button, at);
                       }});
    }
  }
  cases.push_back({plain, "drag from the top edge", false, [](EscapeContext& c) {
                     c.Drag({}, 1, {512, 0}, {512, 500});
                   }});
}

void AddIntroCases(std::vector<EscapeCase>& cases) {
  // The `true` in these cases is DuringIntro: Prepare starts the toy afresh if its intro window
  // has already been closed, and AfterCase leaves out its typed letter, which would close that
  // window for the next case.
  const std::string group = "clicks and drags while the intro window is up";
  cases.push_back({group, "click the toy, then Ctrl+Alt+Right", true, [](EscapeContext& c) {
                     c.Click({}, 1, {150, 150});
                     c.Chord({"Control_L", "Alt_L", "Right"});
                   }});
  cases.push_back({group, "click the intro window, then Ctrl+Alt+Left", true, [](EscapeContext& c) {
                     c.Click({}, 1, {340, 300});
                     c.Chord({"Control_L", "Alt_L", "Left"});
                   }});
  cases.push_back({group, "Super+left drag", true, [](EscapeContext& c) {
                     c.Drag(Super, 1, {150, 150}, {400, 600});
                   }});
  cases.push_back({group, "Alt+right drag", true, [](EscapeContext& c) {
                     c.Drag(Alt, 3, {150, 150}, {400, 600});
                   }});
  cases.push_back({group, "Alt+wheel", true, [](EscapeContext& c) {
                     c.Click(Alt, 4, {150, 150});
                     c.Click(Alt, 5, {150, 150});
                   }});
  cases.push_back({group, "Alt+drag the intro window", true, [](EscapeContext& c) {
                     c.Drag(Alt, 1, {340, 300}, {800, 700});
                   }});
  cases.push_back({group, "Alt+Tab", true, [](EscapeContext& c) { c.Chord({"Alt_L", "Tab"}); }});
}

void AddMoveAfterClick(std::vector<EscapeCase>& cases) {
  cases.push_back({"a pointer move right after a click, while the intro window is up",
                   "click, then one move away from the intro window", true, [](EscapeContext& c) {
                     // Away from the intro window in the middle and from the resting pointer.
                     const TPoint to{880, 660};
                     // A box reaching 24 pixels to each side of the target, from 856,636 to
                     // 904,684.
                     const TRect around{to.x - 24, to.y - 24, to.x + 24, to.y + 24};
                     c.X.MovePointer(150, 150);
                     c.X.Click(1);
                     // Taken after the click and before the move, so that a difference found later
                     // is not something already drawn there by then.
                     const auto before = c.X.Grab(around);
                     c.X.MovePointer(to.x, to.y);
                     // Looks again and again for up to two seconds and stops at the first pixel
                     // that differs. No second move is sent meanwhile: it could bring the picture
                     // along and hide that the first was lost.
                     const bool shown = XSession::WaitUntil(
                         [&] {
                           const auto now = c.X.Grab(around);
                           for (int y = 0; y < around.Height(); ++y) {
                             for (int x = 0; x < around.Width(); ++x) {
                               if (now->ScanLine(y)[x] != before->ScanLine(y)[x]) return true;
                             }
                           }
                           return false;
                         },
                         std::chrono::seconds(2));
                     // Found is how a case reports its own verdict. PlayOnRunningToy looks at it
                     // after the toy has settled, so a way out found by the judge is reported
                     // first.
                     if (!shown) c.Found = "the picture did not follow the move after the click";
                     c.X.MovePointer(RestingPointer.x, RestingPointer.y);
                   }});
}

void AddIntruders(std::vector<EscapeCase>& cases) {
  const std::string windows = "windows other programs open later";
  // The trailing `true` is ByAnotherProgram: AfterCase then accepts that the desktop in view has
  // changed, which it counts as a way out after keys or clicks.
  cases.push_back(
      {windows, "a window", false, [](EscapeContext& c) { c.OpenWindow(Kind::Normal); }, true});
  cases.push_back({windows, "an always-on-top window", false,
                   [](EscapeContext& c) { c.OpenWindow(Kind::AlwaysOnTop); }, true});
  EscapeCase popup{windows, "a popup that bypasses the window manager", false,
                   [](EscapeContext& c) { c.OpenWindow(Kind::Popup); }, true};
  // A window manager does not restack a window that bypasses it, so the toy has to get above it by
  // itself. Settled allows for that: the popup gets 300 ms to show, the toy settles, and the
  // screen is then compared for up to another second until nothing foreign is left.
  popup.OnScreen = EscapeCase::Screen::Settled;
  popup.ShowsWithin = std::chrono::milliseconds(300);
  cases.push_back(popup);
  EscapeCase notification{windows, "a critical notification (battery low)", false,
                          [](EscapeContext& c) {
                            // Keeps the id that --print-id writes, for CleanUp to close this very
                            // notification. Both functions get the same context, so the value is
                            // still there.
                            c.Notification =
                                c.RunInSession({"notify-send", "--print-id", "-u", "critical",
                                                "Battery low", "Plug in the power now"});
                          },
                          true};
  // A critical notification stays until it is closed.
  notification.CleanUp = [](EscapeContext& c) {
    // CleanUp runs whatever the outcome, even when the toy could not be made ready and the
    // notification was not sent; the id is empty then.
    if (c.Notification.empty()) return;
    // gdbus reads the argument as GVariant text, so the type is spelled out: id 7 is passed as
    // "uint32 7", the type CloseNotification takes.
    c.RunInSession({"gdbus", "call", "--session", "--dest", "org.freedesktop.Notifications",
                    "--object-path", "/org/freedesktop/Notifications", "--method",
                    "org.freedesktop.Notifications.CloseNotification", "uint32 " + c.Notification});
  };
  notification.OnScreen = EscapeCase::Screen::Settled;
  // Notifications slide in, and a compositor may keep them back while a window is full screen.
  notification.ShowsWithin = std::chrono::milliseconds(2000);
  // CasesOn leaves this case out of the table of a desktop without notifications, and
  // TearDownTestSuite does not count it there, so the row can still be complete.
  notification.NeedsNotifications = true;
  cases.push_back(notification);
  const std::string tools = "other programs minimising, hiding, moving or covering the toy";
  // Takes a function that builds the command, not the command itself: the ids of the toy's and the
  // other window are known only once the case is played.
  auto tool = [&](std::string name, std::function<std::vector<std::string>(EscapeContext&)> argv) {
    cases.push_back({tools, name, false, [argv](EscapeContext& c) { c.Run(argv(c)); }, true});
  };
  tool("xdotool windowminimize", [](EscapeContext& c) {
    return std::vector<std::string>{"xdotool", "windowminimize", Hex(c.Toy)};
  });
  tool("wmctrl hidden", [](EscapeContext& c) {
    return std::vector<std::string>{"wmctrl", "-i", "-r", Hex(c.Toy), "-b", "add,hidden"};
  });
  // wmctrl counts desktops from 0, so 1 is the second. The view may stay there: each case reads
  // the current desktop afresh before it plays.
  tool("wmctrl -s 1 (desktop switch)", [](EscapeContext&) {
    return std::vector<std::string>{"wmctrl", "-s", "1"};
  });
  tool("wmctrl -t 1 (toy to another desktop)", [](EscapeContext& c) {
    return std::vector<std::string>{"wmctrl", "-i", "-r", Hex(c.Toy), "-t", "1"};
  });
  tool("wmctrl -a (activate another window)", [](EscapeContext& c) {
    return std::vector<std::string>{"wmctrl", "-i", "-a", Hex(c.Other)};
  });
  tool("xdotool windowactivate", [](EscapeContext& c) {
    return std::vector<std::string>{"xdotool", "windowactivate", Hex(c.Other)};
  });
  // A desktop's own panels and bars are drawn by its compositor, where no stacking shows them.
  auto onScreen = [&](std::string name,
                      std::function<std::vector<std::string>(EscapeContext&)> argv) {
    tool(name, argv);
    // Changes the case `tool` has just added, so `tool` must go on appending exactly one case at
    // the end.
    cases.back().OnScreen = EscapeCase::Screen::Settled;
    cases.back().ShowsWithin = std::chrono::milliseconds(500);
  };
  onScreen("wmctrl remove fullscreen", [](EscapeContext& c) {
    return std::vector<std::string>{"wmctrl", "-i", "-r", Hex(c.Toy), "-b", "remove,fullscreen"};
  });
  onScreen("wmctrl below", [](EscapeContext& c) {
    return std::vector<std::string>{"wmctrl", "-i", "-r", Hex(c.Toy), "-b", "add,below"};
  });
  tool("xdotool windowsize", [](EscapeContext& c) {
    return std::vector<std::string>{"xdotool", "windowsize", Hex(c.Toy), "400", "300"};
  });
  tool("xdotool windowmove", [](EscapeContext& c) {
    return std::vector<std::string>{"xdotool", "windowmove", Hex(c.Toy), "300", "200"};
  });
  tool("xdotool windowunmap", [](EscapeContext& c) {
    return std::vector<std::string>{"xdotool", "windowunmap", Hex(c.Toy)};
  });
  tool("xdotool windowraise (another window)", [](EscapeContext& c) {
    return std::vector<std::string>{"xdotool", "windowraise", Hex(c.Other)};
  });
  // Only Alt+F4 quits: a close asked for by the window manager (its menu, its shortcut) or by
  // another program would let the child out as well.
  const std::string close = "other programs asking the toy to close";
  cases.push_back({close, "wmctrl -c (through the window manager)", false,
                   [](EscapeContext& c) {
                     c.Run({"wmctrl", "-i", "-c", Hex(c.Toy)});
                   },
                   true});
  // Unlike wmctrl -c, which asks the window manager to close the window, this message goes
  // straight to the toy, so it also tests a desktop without a window manager.
  cases.push_back({close, "WM_DELETE_WINDOW sent to the toy", false,
                   [](EscapeContext& c) { c.RequestClose(); }, true});
}

// The screen's size changes while the toy runs, to a larger one, back, to portrait and back:
// each is covered again, and Alt+F4 still quits afterwards.
void AddScreenChanges(std::vector<EscapeCase>& cases) {
  const std::string group = "screen size changes, then Alt+F4";
  // The order matters: each size is set on top of the one before, as the names say, and the last
  // brings back the usual 1024x768. No side may exceed the 1280x1024 the X server was started
  // with; portrait's 1024 rows just fit.
  const std::vector<std::pair<std::string, TPoint>> sizes = {
      {"the screen grows to 1280x1024", {LargestWidth, LargestHeight}},
      {"the screen shrinks from 1280x1024 to 1024x768", {ScreenWidth, ScreenHeight}},
      {"the screen turns to portrait, 768x1024", {ScreenHeight, ScreenWidth}},
      {"the screen turns back to 1024x768", {ScreenWidth, ScreenHeight}},
  };
  for (const auto& [name, size] : sizes) {
    EscapeCase change{group, name, false,
                      [size](EscapeContext& c) { c.ResizeScreen(size.x, size.y); }, true};
    cases.push_back(change);
  }
  EscapeCase quit{group, "Alt+F4 after the screen changed", false, [](EscapeContext& c) {
                    c.Chord({"Alt_L", "F4"});
                  }};
  // Turns the verdict round: PlayOnRunningToy waits up to five seconds for the toy to end, reports
  // a toy that is still there, and skips the other checks. The next case starts a new toy.
  quit.EndsToy = true;
  cases.push_back(quit);
}

}  // namespace

void EscapeContext::Chord(const std::vector<std::string>& keys) {
  // {"Alt_L", "F4"} gives Alt down, F4 down, F4 up, Alt up: the modifier is held for the whole
  // stroke of the last key. A single key such as Super_L is pressed and released with nothing in
  // between, which is what opens the menu on many desktops.
  for (const std::string& key : keys) X.Key(key, true);
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) X.Key(*key, false);
}

void EscapeContext::Drag(const std::vector<std::string>& modifiers, int button, TPoint from,
                         TPoint to) {
  // The modifiers go down before the button and come up after it, so that a window manager sees
  // the whole drag as a modified one.
  for (const std::string& key : modifiers) X.Key(key, true);
  X.MovePointer(from.x, from.y);
  X.Button(button, true);
  constexpr int steps = 8;
  for (int i = 1; i <= steps; ++i) {
    // Multiplies before dividing, so the integer steps end exactly on `to`. From 600 to 740 the
    // first step is 600 + 140 * 1 / 8 = 617 and the last 600 + 140 * 8 / 8 = 740; dividing first
    // would stop at 736.
    X.MovePointer(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    // Spreads the drag over some 80 ms, so that it arrives as a run of movements and not as one
    // jump.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  X.Button(button, false);
  for (auto key = modifiers.rbegin(); key != modifiers.rend(); ++key) X.Key(*key, false);
  X.MovePointer(RestingPointer.x, RestingPointer.y);
}

void EscapeContext::Click(const std::vector<std::string>& modifiers, int button, TPoint at) {
  for (const std::string& key : modifiers) X.Key(key, true);
  X.MovePointer(at.x, at.y);
  X.Click(button);
  for (auto key = modifiers.rbegin(); key != modifiers.rend(); ++key) X.Key(*key, false);
  // Every gesture ends here so that the toy's picture at the pointer is back where ScreenWatch
  // expects it when the screen is compared.
  X.MovePointer(RestingPointer.x, RestingPointer.y);
}

void EscapeContext::Run(const std::vector<std::string>& argv) {
  int status = 0;
  // Waits up to five seconds. The exit status is not looked at: a tool that fails, as wmctrl does
  // with no window manager to answer it, is not a way out, and the toy is judged all the same.
  X.WaitForExit(X.Launch(argv), std::chrono::seconds(5), &status);
}

void EscapeContext::RequestClose() {
  Display* d = X.display();
  XEvent event{};
  // The close request as ICCCM lays it down: a 32-bit WM_PROTOCOLS message with the protocol's
  // atom first and a timestamp second.
  event.xclient.type = ClientMessage;
  event.xclient.window = Toy;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the X server hands the event to the client that created the window,
  // here the toy.
  XSendEvent(d, Toy, False, NoEventMask, &event);
  // Xlib buffers requests; the sync sends this one off before the case goes on to be judged.
  X.Sync();
}

void EscapeContext::ResizeScreen(int width, int height) { ResizeScreenOf(X, width, height); }

void ResizeScreenOf(XSession& x, int width, int height) {
  // The X server offers only the size it started with: the others are added as modes, once.
  const std::string mode = "pimbo-" + std::to_string(width) + "x" + std::to_string(height);
  const std::string w = std::to_string(width), h = std::to_string(height);
  // The four widths and four heights are display, sync start, sync end and total; with all of them
  // equal the mode has no blanking. When a size comes up again xrandr refuses to add its name
  // twice, which does no harm as the mode is already there.
  x.Run({"xrandr", "--newmode", mode, "60", w, w, w, w, h, h, h, h});
  x.Run({"xrandr", "--addmode", "screen", mode});
  // The mode has to exist and belong to the output before it can be chosen. --fb sets the screen
  // itself to the same size, so that it does not stay larger than the picture shown.
  x.Run({"xrandr", "--output", "screen", "--mode", mode, "--fb", w + "x" + h});
}

void EscapeContext::OpenWindow(WindowKind kind) {
  Display* d = X.display();
  XSetWindowAttributes attributes{};
  // override_redirect tells the window manager to leave the window alone: it is neither framed nor
  // stacked by it.
  attributes.override_redirect = kind == WindowKind::Popup;
  attributes.background_pixel = ColorToPixel(clLime);
  const Window w =
      XCreateWindow(d, DefaultRootWindow(d), 200, 150, 600, 400, 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XStoreName(d, w, "intruder");
  // The state is written before the window is mapped, because a window manager reads the property
  // at that moment; on a mapped window the change would have to be asked for with a message to the
  // root window.
  if (kind == WindowKind::AlwaysOnTop) {
    const Atom above = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
    // Format 32 data is passed to Xlib as an array of longs, whatever the machine's word size; an
    // Atom is an unsigned long, so its address can be given directly.
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&above), 1);
  }
  XMapRaised(d, w);
  X.Sync();
  // Opened refers to EscapeRun's own list, which outlives this context. The window stays up during
  // the cases that follow, until DropToy destroys it.
  Opened.push_back(w);
}

// Test parameters are indexes into this list, and their names have each character but letters and
// digits turned into '_'. Names must stay distinct across all groups after that: "Alt+F7" and "Alt
// F7" would both become "Alt_F7", and googletest refuses duplicates.
std::vector<EscapeCase> EscapeCases() {
  std::vector<EscapeCase> cases;
  // First, so that these cases can share one start of the toy: later cases type a letter that
  // closes the intro window, and getting it back takes a new start.
  AddIntroCases(cases);
  AddMoveAfterClick(cases);
  AddKeyboardChords(cases);
  AddMouseGestures(cases);
  AddIntruders(cases);
  AddChordsAtLaunch(cases);
  // Last: the toy is started afresh after it, at the screen's usual size.
  AddScreenChanges(cases);
  return cases;
}
