#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "base/Value.h"

namespace PModule::codecfiles {

// A file opened for reading. Errors raise std::runtime_error with the path and the system's reason.
class Reader {
public:
    explicit Reader(const std::string& path);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Up to `size` bytes; 0 at the end of the file.
    std::size_t Read(void* buf, std::size_t size);
    // The rest of the file.
    base::Bytes ReadAll();

private:
    std::string path_;
    int fd_ = -1;
};

// Copies until the input ends, kCopyBuffer bytes at a time. A stream error raises std::runtime_error.
inline constexpr std::size_t kCopyBuffer = 4096;
void CopyStream(std::istream& input, std::ostream& output);

}  // namespace PModule::codecfiles
