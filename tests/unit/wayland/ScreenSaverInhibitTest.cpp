// SPDX-License-Identifier: GPL-3.0-or-later
// The screen-saver inhibition on the session bus, against a bus of the test's own: the one
// call it makes, and what it does where there is no bus.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "wayland/ScreenSaverInhibit.h"

namespace {

// A listening socket standing for the bus: it accepts one client, agrees to its
// authentication, and keeps what the client sends until the client hangs up.
class FakeBus {
 public:
  FakeBus() {
    char folder[] = "/tmp/pimbo-bus-XXXXXX";
    folder_ = mkdtemp(folder);
    path_ = folder_ + "/bus";
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    path_.copy(where.sun_path, sizeof where.sun_path - 1);
    bind(listener_, reinterpret_cast<sockaddr*>(&where), sizeof where);
    listen(listener_, 1);
    server_ = std::thread([this] { Serve(); });
  }
  ~FakeBus() {
    if (server_.joinable()) server_.join();
    close(listener_);
    std::filesystem::remove_all(folder_);
  }
  std::string Address() const { return "unix:path=" + path_ + ",guid=0123"; }
  // Everything the client sent, once it has hung up.
  std::string Received() {
    server_.join();
    return received_;
  }

 private:
  void Serve() {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    char buffer[4096];
    bool agreed = false;
    ssize_t got;
    while ((got = recv(client, buffer, sizeof buffer, 0)) > 0) {
      received_.append(buffer, std::size_t(got));
      if (!agreed && received_.find("\r\n") != std::string::npos) {
        agreed = true;
        send(client, "OK 0123456789abcdef\r\n", 21, MSG_NOSIGNAL);
      }
    }
    close(client);
  }

  std::string folder_;
  std::string path_;
  int listener_ = -1;
  std::thread server_;
  std::string received_;
};

class ScopedBusAddress {
 public:
  explicit ScopedBusAddress(const char* address) {
    if (const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS")) before_ = before;
    if (address) {
      setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
    } else {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }
  ~ScopedBusAddress() {
    if (before_.empty()) {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
      setenv("DBUS_SESSION_BUS_ADDRESS", before_.c_str(), 1);
    }
  }

 private:
  std::string before_;
};

TEST(ScreenSaverInhibit, AsksTheDesktopOnceInTheToysNameAndHoldsUntilItsConnectionCloses) {
  FakeBus bus;
  ScopedBusAddress address(bus.Address().c_str());
  auto inhibit = TScreenSaverInhibit::Open("Le jeu de Pimbo", "Un enfant joue");
  ASSERT_TRUE(inhibit);
  inhibit.reset();
  const std::string sent = bus.Received();
  const std::string uid = std::to_string(getuid());
  std::string hexUid;
  for (char c : uid) hexUid += "3" + std::string(1, c);
  const std::string auth = std::string(1, '\0') + "AUTH EXTERNAL " + hexUid + "\r\n";
  EXPECT_EQ(sent.substr(0, auth.size()), auth);
  EXPECT_NE(sent.find("BEGIN\r\n"), std::string::npos);
  for (const char* part : {"Hello", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
                           "Inhibit", "Le jeu de Pimbo", "Un enfant joue"}) {
    EXPECT_NE(sent.find(part), std::string::npos) << part;
  }
  // The Inhibit call's body: two strings, each its length then its bytes and a NUL.
  const std::string name = std::string("\x0f\0\0\0", 4) + "Le jeu de Pimbo" + '\0';
  EXPECT_NE(sent.find(name), std::string::npos);
}

TEST(ScreenSaverInhibit, WithoutABusNothingIsStartedAndNothingHeld) {
  for (const char* address : {static_cast<const char*>(nullptr), "", "unix:path=/nonexistent/bus",
                              "tcp:host=localhost,port=1", "autolaunch:"}) {
    ScopedBusAddress scoped(address);
    EXPECT_FALSE(TScreenSaverInhibit::Open("Le jeu de Pimbo", "Un enfant joue"))
        << (address ? address : "(unset)");
  }
}

}  // namespace
