#pragma once

#include <stdexcept>

namespace PModule {

// Raised by the byte-array and text operations of the codecs (`PEncode`, `ZipCompress`,
// `GZipCompress`): a null array, bad Base64, data that is not in the expected format or is cut
// short, a failed padding check, a missing key setting. Their file operations never raise it.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace PModule
