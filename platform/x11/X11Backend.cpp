// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Backend.h"

#include "TX11Backend.h"

std::unique_ptr<TBackend> OpenX11Backend(TDisplayServer) {
  return std::make_unique<TX11Backend>(TX11Backend::THolds::AtOnce);
}
