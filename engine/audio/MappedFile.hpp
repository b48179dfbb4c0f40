#pragma once
// A file mapped into memory read-only: its pages are read from the disk as they are first
// touched, and the system may drop them again and read them anew, so none is held as a copy.

#include <cstdint>
#include <span>
#include <string>

namespace engine {

class MappedFile {
 public:
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // False when the file could not be opened or mapped (an empty file maps to no bytes).
  bool ok() const { return ok_; }
  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool ok_ = false;
};

}  // namespace engine
