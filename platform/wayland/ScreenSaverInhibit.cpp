// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenSaverInhibit.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// How long the bus may take to answer the authentication, at start-up.
constexpr int kBusPatienceMs = 1000;

// A socket connected to the bus named by `address` ("unix:path=..." or "unix:abstract=...",
// the first of several); -1 otherwise.
int ConnectTo(std::string_view address) {
  address = address.substr(0, address.find(';'));
  if (!address.starts_with("unix:")) return -1;
  address.remove_prefix(5);
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  bool abstract = false;
  std::string_view path;
  while (!address.empty()) {
    const std::string_view pair = address.substr(0, address.find(','));
    address.remove_prefix(std::min(address.size(), pair.size() + 1));
    if (pair.starts_with("path=")) path = pair.substr(5);
    if (pair.starts_with("abstract=")) {
      path = pair.substr(9);
      abstract = true;
    }
  }
  // Escaped addresses (with '%') are left alone: no desktop writes them for its own bus.
  if (path.empty() || path.size() + 1 >= sizeof where.sun_path ||
      path.find('%') != std::string_view::npos) {
    return -1;
  }
  std::memcpy(where.sun_path + (abstract ? 1 : 0), path.data(), path.size());
  // A path ends with its NUL, an abstract name starts with one.
  const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&where), length) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(std::size_t(sent));
  }
  return true;
}

// One line of the authentication exchange, without its "\r\n"; empty on failure.
std::string ReadLine(int fd) {
  std::string line;
  while (line.size() < 512) {
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    if (poll(&ready, 1, kBusPatienceMs) <= 0) return {};
    char c = 0;
    if (recv(fd, &c, 1, 0) != 1) return {};
    if (c == '\n') return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
    line += c;
  }
  return {};
}

void U32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += char((value >> (8 * i)) & 0xFF);
}

void Pad(std::string& out, std::size_t to) {
  while (out.size() % to) out += '\0';
}

// A D-Bus method call, little-endian, in the message bus's wire format.
class TMethodCall {
 public:
  TMethodCall(std::uint32_t serial, std::string_view destination, std::string_view path,
              std::string_view interface, std::string_view member, std::string_view signature = {})
      : serial_(serial) {
    AddField(1, 'o', path);
    AddField(2, 's', interface);
    AddField(3, 's', member);
    AddField(6, 's', destination);
    if (!signature.empty()) AddField(8, 'g', signature);
  }
  void AddString(std::string_view text) {
    Pad(body_, 4);
    U32(body_, std::uint32_t(text.size()));
    body_ += text;
    body_ += '\0';
  }
  std::string Bytes() const {
    std::string message = {'l', 1, 0, 1};
    U32(message, std::uint32_t(body_.size()));
    U32(message, serial_);
    // The fields start at offset 16, already 8-aligned; their length leaves out the padding
    // after the last one.
    U32(message, std::uint32_t(fields_.size()));
    message += fields_;
    Pad(message, 8);
    return message + body_;
  }

 private:
  void AddField(char code, char type, std::string_view value) {
    Pad(fields_, 8);
    fields_ += code;
    fields_ += char(1);
    fields_ += type;
    fields_ += '\0';
    if (type == 'g') {
      fields_ += char(value.size());
    } else {
      U32(fields_, std::uint32_t(value.size()));
    }
    fields_ += value;
    fields_ += '\0';
  }

  std::uint32_t serial_;
  std::string fields_;
  std::string body_;
};

}  // namespace

std::unique_ptr<TScreenSaverInhibit> TScreenSaverInhibit::Open(const std::string& application,
                                                               const std::string& reason) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address || !*address) return nullptr;
  const int fd = ConnectTo(address);
  if (fd < 0) return nullptr;
  auto inhibit = std::unique_ptr<TScreenSaverInhibit>(new TScreenSaverInhibit(fd));
  // The user's number in decimal, each digit as two hex digits.
  std::string hexUid;
  for (char digit : std::to_string(getuid())) {
    hexUid += "0123456789abcdef"[(digit >> 4) & 0xF];
    hexUid += "0123456789abcdef"[digit & 0xF];
  }
  if (!SendAll(fd, std::string(1, '\0') + "AUTH EXTERNAL " + hexUid + "\r\n") ||
      !ReadLine(fd).starts_with("OK ") || !SendAll(fd, "BEGIN\r\n")) {
    return nullptr;
  }
  const TMethodCall hello(1, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "Hello");
  TMethodCall call(2, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                   "org.freedesktop.ScreenSaver", "Inhibit", "ss");
  call.AddString(application);
  call.AddString(reason);
  if (!SendAll(fd, hello.Bytes()) || !SendAll(fd, call.Bytes())) return nullptr;
  return inhibit;
}

TScreenSaverInhibit::~TScreenSaverInhibit() {
  // Closing the connection is what ends the inhibition: the desktop drops it with the name.
  if (fd_ >= 0) close(fd_);
}
