// SPDX-License-Identifier: GPL-3.0-or-later
// The toy's first promise to parents: a child mashing keys and the mouse stays in the toy
// until an adult presses Alt+F4, whatever the desktop around it. Each desktop a parent may use
// runs the same table of shortcuts, gestures and intruding programs against the real program,
// one test per case, the desktop and the toy started once for the whole table; after each, the
// X server (and for what a compositor draws, the screen's pixels) is asked whether the child is
// still held in. The README's table of what the toy holds is the record of this suite: a case
// fails where it finds a way out the README does not own up to, and the suite where the README
// owns up to one that no longer shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "EscapeRun.h"
#include "ReadmeTable.h"

namespace {

struct EscapeParam {
  std::size_t DesktopIndex;
  std::size_t CaseIndex;
};

const std::vector<EscapeCase>& Cases() {
  static const std::vector<EscapeCase> cases = EscapeCases();
  return cases;
}

bool PlayedOn(const EscapeCase& c, const Desktop& desktop) {
  return !c.NeedsNotifications || desktop.ShowsNotifications;
}

std::vector<EscapeParam> CasesOn(const std::string& id) {
  std::vector<EscapeParam> params;
  for (std::size_t d = 0; d < Desktops().size(); ++d) {
    if (Desktops()[d].Id != id) continue;
    for (std::size_t c = 0; c < Cases().size(); ++c) {
      if (PlayedOn(Cases()[c], Desktops()[d])) params.push_back({d, c});
    }
  }
  return params;
}

void PrintTo(const EscapeParam& param, std::ostream* out) {
  *out << Desktops()[param.DesktopIndex].Name << ": " << Cases()[param.CaseIndex].Name;
}

// Rows left out of this run, separated by '|' (PIMBO_ESCAPE_LEAVE_OUT): what a back end lets
// through only some of the time cannot be recorded as held or as a way out.
bool LeftOut(const std::string& group) {
  const char* rows = std::getenv("PIMBO_ESCAPE_LEAVE_OUT");
  std::stringstream parts(rows ? rows : "");
  std::string part;
  while (std::getline(parts, part, '|')) {
    if (part == group) return true;
  }
  return false;
}

std::string TestName(const ::testing::TestParamInfo<EscapeParam>& instance) {
  std::string name;
  for (char c : Cases()[instance.param.CaseIndex].Name) name += std::isalnum(c) ? c : '_';
  return name;
}

std::string Backend() {
  const char* backend = std::getenv("PIMBO_BACKEND");
  return backend && *backend ? backend : "sdl";
}

const EscapeTable& Readme() {
  static const EscapeTable table = ReadmeEscapeTable(PIMBO_SOURCE_DIR "/README.md", Backend());
  return table;
}

class EscapeE2e : public ::testing::TestWithParam<EscapeParam> {
 public:
  // The README's rows that own up to a way out this desktop no longer shows, and what the
  // desktop left running.
  static void TearDownTestSuite() {
    if (!run_) return;
    const Desktop& desktop = run_->Which();
    std::map<std::string, int> cases;
    for (const EscapeCase& c : Cases()) {
      if (PlayedOn(c, desktop)) ++cases[c.Group];
    }
    for (const auto& [group, played] : run_->Played()) {
      // A few cases alone say nothing of their row.
      if (played < cases[group] || LeftOut(group) || run_->Escapes().count(group)) continue;
      const auto row = Readme().find(group);
      if (row == Readme().end() || !row->second.count(desktop.Name)) continue;
      EXPECT_EQ(row->second.at(desktop.Name), "held")
          << "README row \"" << group << "\", column " << desktop.Name
          << ": every case of the row held";
    }
    EXPECT_EQ(run_->Stop(), "") << desktop.Name << " left programs running";
    run_.reset();
  }

 protected:
  void SetUp() override {
    const Desktop& desktop = Desktops()[GetParam().DesktopIndex];
    if (!run_) run_ = std::make_unique<EscapeRun>(desktop);
    ASSERT_EQ(run_->Failure(), "") << desktop.Name << " did not come up";
  }

  // One desktop and one toy for all the cases of a suite.
  inline static std::unique_ptr<EscapeRun> run_;
};

TEST_P(EscapeE2e, HoldsTheChildIn) {
  const Desktop& desktop = Desktops()[GetParam().DesktopIndex];
  const EscapeCase& c = Cases()[GetParam().CaseIndex];
  const auto row = Readme().find(c.Group);
  ASSERT_NE(row, Readme().end()) << "the README's table has no row \"" << c.Group << "\"";
  ASSERT_TRUE(row->second.count(desktop.Name))
      << "the README's table has no column " << desktop.Name;
  if (LeftOut(c.Group))
    GTEST_SKIP() << "row \"" << c.Group << "\" left out (PIMBO_ESCAPE_LEAVE_OUT)";
  const Outcome outcome = run_->Play(c);
  if (outcome.Wrong.empty()) return;
  std::cout << desktop.Name << ": " << c.Name << ": " << outcome.Wrong << std::endl;
  if (outcome.BeforeTheCase) {
    ADD_FAILURE() << desktop.Name << ", before " << c.Name << ": " << outcome.Wrong;
  } else if (row->second.at(desktop.Name) != "**escapes**") {
    ADD_FAILURE() << desktop.Name << ": " << c.Name << ": " << outcome.Wrong << " (README row \""
                  << c.Group << "\" says held)";
  }
}

#define PIMBO_ESCAPE_DESKTOP(id) \
  INSTANTIATE_TEST_SUITE_P(id, EscapeE2e, ::testing::ValuesIn(CasesOn(#id)), TestName)

PIMBO_ESCAPE_DESKTOP(no_window_manager);
PIMBO_ESCAPE_DESKTOP(openbox);
PIMBO_ESCAPE_DESKTOP(fluxbox);
PIMBO_ESCAPE_DESKTOP(icewm);
PIMBO_ESCAPE_DESKTOP(xfwm4);
PIMBO_ESCAPE_DESKTOP(marco);
PIMBO_ESCAPE_DESKTOP(i3);
PIMBO_ESCAPE_DESKTOP(mutter);
PIMBO_ESCAPE_DESKTOP(gnome_shell);
PIMBO_ESCAPE_DESKTOP(kde_plasma);
PIMBO_ESCAPE_DESKTOP(cinnamon);

}  // namespace
