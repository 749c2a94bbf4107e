// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImagePuts.h"

#include <cstdint>
#include <cstring>
#include <utility>

// Xlib's headers last: their macros would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/extensions/shmproto.h>

// Collects the rectangles of image puts that the X server reports through RECORD. The constructor
// sets up the context on the control connection and enables it on the data connection; Recorded
// then fills Puts as replies are processed, which Take and the destructor ask for after a sync.
// Xlib keeps the address of this State as the callback's closure, so it must not move while the
// context is enabled. Control is borrowed from the XSession, which must outlive the ImagePuts,
// while Data is closed here.
struct ImagePuts::State {
  Display* Control = nullptr;
  // RECORD hands its data on a connection of its own, which it keeps busy.
  Display* Data = nullptr;
  // Zero means nothing is being watched; Watching, Take and the destructor all go by it.
  XRecordContext Context = 0;
  // Without MIT-SHM this stays -1, which no request byte can equal.
  int ShmMajor = -1;
  std::vector<TRect> Puts;

  static void Recorded(XPointer closure, XRecordInterceptData* data) {
    auto& state = *reinterpret_cast<State*>(closure);
    const auto* bytes = data->data;
    if (data->category == XRecordFromClient && bytes) {
      // data_len counts units of four bytes; the check keeps the copy below within the recorded
      // data.
      if (bytes[0] == X_PutImage && data->data_len * 4 >= sizeof(xPutImageReq)) {
        xPutImageReq put;
        std::memcpy(&put, bytes, sizeof put);
        state.Puts.push_back({put.dstX, put.dstY, put.dstX + put.width, put.dstY + put.height});
      } else if (bytes[0] == state.ShmMajor && bytes[1] == X_ShmPutImage &&
                 data->data_len * 4 >= sizeof(xShmPutImageReq)) {
        xShmPutImageReq put;
        std::memcpy(&put, bytes, sizeof put);
        state.Puts.push_back(
            {put.dstX, put.dstY, put.dstX + put.srcWidth, put.dstY + put.srcHeight});
      }
    }
    // Data of every category has to be freed, including what is skipped above.
    XRecordFreeData(data);
  }
};

ImagePuts::ImagePuts(XSession& x) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.Control = x.display();
  int major = 0, minor = 0, event = 0, error = 0;
  if (!XRecordQueryVersion(s.Control, &major, &minor)) return;
  if (XQueryExtension(s.Control, "MIT-SHM", &major, &event, &error)) s.ShmMajor = major;
  s.Data = XOpenDisplay(x.DisplayName().c_str());
  if (!s.Data) return;
  XRecordRange* core = XRecordAllocRange();
  XRecordRange* shm = XRecordAllocRange();
  if (!core || !shm) {
    XFree(core);
    XFree(shm);
    return;
  }
  core->core_requests = {X_PutImage, X_PutImage};
  XRecordRange* ranges[2] = {core, shm};
  int count = 1;
  if (s.ShmMajor >= 0) {
    shm->ext_requests.ext_major = {std::uint8_t(s.ShmMajor), std::uint8_t(s.ShmMajor)};
    shm->ext_requests.ext_minor = {X_ShmPutImage, X_ShmPutImage};
    count = 2;
  }
  XRecordClientSpec clients = XRecordAllClients;
  s.Context = XRecordCreateContext(s.Control, 0, &clients, 1, ranges, count);
  XFree(core);
  XFree(shm);
  // Requests on two connections have no order between them, so the server must have created the
  // context before the data connection names it.
  XSync(s.Control, False);
  if (s.Context && !XRecordEnableContextAsync(s.Data, s.Context, &State::Recorded,
                                              reinterpret_cast<XPointer>(&s))) {
    XRecordFreeContext(s.Control, s.Context);
    s.Context = 0;
  }
}

ImagePuts::~ImagePuts() {
  State& s = *state_;
  if (s.Context) {
    // Disabling goes through the control connection because the data connection is taken up by the
    // recording; what is still on its way is read before the context is freed.
    XRecordDisableContext(s.Control, s.Context);
    XSync(s.Control, False);
    XRecordProcessReplies(s.Data);
    XRecordFreeContext(s.Control, s.Context);
    XSync(s.Control, False);
  }
  if (s.Data) XCloseDisplay(s.Data);
}

bool ImagePuts::Watching() const { return state_->Context != 0; }

std::vector<TRect> ImagePuts::Take() {
  State& s = *state_;
  if (s.Context) {
    // Whatever the server recorded until now reaches the data connection after a round trip.
    XSync(s.Control, False);
    XRecordProcessReplies(s.Data);
  }
  return std::exchange(s.Puts, {});
}
