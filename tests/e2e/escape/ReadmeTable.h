// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

// The README's escape table, the record of the escape suite: row (a group of cases), then
// column (a desktop), then what the cell says for the back end under test ("held" or
// "**escapes**"). A cell may tell the back ends apart: "**escapes** with SDL" (or "with
// native") is held on any other back end.
using EscapeTable = std::map<std::string, std::map<std::string, std::string>>;

EscapeTable ReadmeEscapeTable(const std::string& readmePath, const std::string& backend);
