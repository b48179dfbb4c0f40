/*
 * Maps a regular file for the object's lifetime; on failure ok() stays false and bytes() is empty.
 */
#include "engine/audio/MappedFile.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

MappedFile::MappedFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    size_ = static_cast<std::size_t>(st.st_size);
    // mmap refuses a length of zero, so an empty file succeeds without a mapping.
    if (size_ == 0) {
      ok_ = true;
    } else if (void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0); p != MAP_FAILED) {
      data_ = static_cast<const std::uint8_t*>(p);
      ok_ = true;
    } else {
      size_ = 0;
    }
  }
  ::close(fd);  // the mapping stays
}

MappedFile::~MappedFile() {
  // data_ is set only by a successful mmap.
  if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace engine
