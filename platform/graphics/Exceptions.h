// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// The family of errors the toolkit raises; the application object shows any that escapes a
// handler and carries on.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};
