// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "forms/TApplication.h"
#include "forms/TForm.h"
#include "headless/THeadlessBackend.h"

// One form of an application of its own, on a back end the test keeps reaching into: made from
// `backendArguments`, owned by the application.
template <class Backend = THeadlessBackend>
class TFormFixture : public ::testing::Test {
 protected:
  template <class... Arguments>
  explicit TFormFixture(Arguments&&... backendArguments) {
    auto backend = std::make_unique<Backend>(std::forward<Arguments>(backendArguments)...);
    backend_ = backend.get();
    application_ = std::make_unique<TApplication>(std::move(backend));
    // Not made through CreateForm, which makes the window at once: it takes its size from the
    // form when it is first shown.
    form_ = application_->template Create<TForm>();
  }

  Backend* backend_ = nullptr;
  std::unique_ptr<TApplication> application_;
  TForm* form_ = nullptr;
};
