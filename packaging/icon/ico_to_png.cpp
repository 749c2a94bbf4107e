// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: ico_to_png <icon.ico> <size> <out.png> writes the icon's size x size picture as a
// PNG for the desktop's icon theme, so the installed 32 px icon is the program's own.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "graphics/IcoImage.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int ParseSize(const std::string& text) {
  int size = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc() || end != text.data() + text.size() || size < 1 || size > 256) {
    throw std::runtime_error("the size must be a number from 1 to 256, not '" + text + "'");
  }
  return size;
}

// Written beside the target and renamed over it, so a failed run never leaves half a PNG that
// a later build would take as up to date.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string partial = path + ".partial";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  if (out && std::rename(partial.c_str(), path.c_str()) == 0) return;
  std::remove(partial.c_str());
  throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: ico_to_png <icon.ico> <size> <out.png>\n";
    return 2;
  }
  try {
    const auto icon = ReadFile(argv[1]);
    WriteFile(argv[3], EncodePng(ReadIcoImage(icon, ParseSize(argv[2]))));
  } catch (const std::exception& e) {
    std::cerr << "ico_to_png: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
