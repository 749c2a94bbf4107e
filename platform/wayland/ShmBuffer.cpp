// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShmBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "graphics/Exceptions.h"

// Makes a picture in an anonymous memory file, mapped here for drawing and shared with the
// compositor through a pool of one buffer. The object must stay at its address while the buffer
// lives, as the release callback gets it as a raw pointer to clear busy_.
TShmBuffer::TShmBuffer(wl_shm* shm, TSize size, std::uint32_t format) : size_(size) {
  const int stride = size.cx * 4;
  bytes_ = std::size_t(stride) * std::size_t(size.cy);
  const int fd = memfd_create("pimbo-frame", MFD_CLOEXEC);
  if (fd < 0) throw Exception(std::string("cannot make shared memory: ") + std::strerror(errno));
  if (ftruncate(fd, off_t(bytes_)) != 0) {
    // Kept before close, which may change errno.
    const int error = errno;
    close(fd);
    throw Exception(std::string("cannot make shared memory: ") + std::strerror(error));
  }
  void* mapped = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) {
    const int error = errno;
    close(fd);
    throw Exception(std::string("cannot map shared memory: ") + std::strerror(error));
  }
  pixels_ = static_cast<std::uint32_t*>(mapped);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int(bytes_));
  buffer_.reset(wl_shm_pool_create_buffer(pool, 0, size.cx, size.cy, stride, format));
  // The buffer keeps the memory; neither the pool nor the descriptor is needed again.
  wl_shm_pool_destroy(pool);
  close(fd);
  static const wl_buffer_listener listener = {.release = &TShmBuffer::Released};
  wl_buffer_add_listener(buffer_.get(), &listener, this);
}

TShmBuffer::~TShmBuffer() {
  // The compositor's buffer goes before the memory under it is unmapped.
  buffer_.reset();
  if (pixels_) munmap(pixels_, bytes_);
}

void TShmBuffer::Released(void* self, wl_buffer*) { static_cast<TShmBuffer*>(self)->busy_ = false; }
