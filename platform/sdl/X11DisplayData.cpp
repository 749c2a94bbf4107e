// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11DisplayData.h"

#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace {

// Returns the address of the list's head pointer, so that a caller can also unlink the first
// entry.
XExtData** ListOf(Display* display) {
  XEDataObject object;
  object.display = display;
  return XEHeadOfExtensionList(object);
}

}  // namespace

X11DisplayData::X11DisplayData(Display* display, Kind kind, void* data)
    : display_(display), link_(static_cast<XExtData*>(Xcalloc(1, sizeof(XExtData)))) {
  if (!link_) return;
  // The kind is the key Find compares, kept in the slot Xlib calls as a function when it frees the
  // display's list.
  link_->free_private = kind;
  link_->private_data = static_cast<XPointer>(data);
  XAddToExtensionList(ListOf(display_), link_);
}

X11DisplayData::~X11DisplayData() {
  if (!link_) return;
  // Walks the links themselves, so the head needs no special case. The display must still be open.
  for (XExtData** at = ListOf(display_); *at; at = &(*at)->next) {
    if (*at == link_) {
      *at = link_->next;
      XFree(link_);
      return;
    }
  }
}

void* X11DisplayData::Find(Display* display, Kind kind) {
  for (XExtData* data = *ListOf(display); data; data = data->next) {
    if (data->free_private == kind) return data->private_data;
  }
  return nullptr;
}
