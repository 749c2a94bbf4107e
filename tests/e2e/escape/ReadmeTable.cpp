// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadmeTable.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Reads the marked table of the README into a nested map keyed by row name, then column heading.
// Lines are skipped until the marker comment; after it, the first row gives the headings, later
// rows give the cells, and the first line that is not a row ends the reading. A README that cannot
// be opened gives an empty table.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> out;
  // Dropping the leading bar avoids an empty first cell: "| a | b |" gives "a" and "b".
  std::stringstream in(row.substr(1));
  std::string cell;
  while (std::getline(in, cell, '|')) {
    const auto first = cell.find_first_not_of(' ');
    const auto last = cell.find_last_not_of(' ');
    out.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
  }
  return out;
}

std::string Lowercase(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string ForBackend(const std::string& cell, const std::string& backend) {
  const std::string escapes = "**escapes**";
  const std::string only = escapes + " with ";
  if (!cell.starts_with(only)) return cell;
  // Case does not matter here, so "**escapes** with SDL" matches a back end given as "sdl".
  return Lowercase(cell.substr(only.size())) == Lowercase(backend) ? escapes : "held";
}

}  // namespace

EscapeTable ReadmeEscapeTable(const std::string& readmePath, const std::string& backend) {
  std::ifstream readme(readmePath);
  std::string line;
  bool inTable = false;
  std::vector<std::string> header;
  EscapeTable table;
  while (std::getline(readme, line)) {
    if (line.find("<!-- escape table -->") != std::string::npos) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.empty() || line[0] != '|') {
      if (!header.empty()) break;
      continue;
    }
    const auto row = Cells(line);
    if (header.empty()) {
      header = row;
      continue;
    }
    // Skips the dashed line under the headings.
    if (row.empty() || row[0].starts_with("-")) continue;
    // Cell 0 is the row's key; cells beyond the last heading are dropped.
    for (std::size_t i = 1; i < row.size() && i < header.size(); ++i) {
      table[row[0]][header[i]] = ForBackend(row[i], backend);
    }
  }
  return table;
}
