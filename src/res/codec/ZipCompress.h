#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <span>
#include <string>

#include "base/Value.h"
#include "res/codec/CodecError.h"

namespace PModule {
namespace PCompress {

// Static bzip2 codec for byte arrays, Base64 texts and files; the file form of Decompress
// extracts the first entry of a zip archive instead.
//
// Byte-array and text forms raise CodecError on a null array, bad Base64, and data that is not
// bzip2, is cut short or has anything but further bzip2 streams after its end (concatenated
// streams decode one after the other; empty input is not a stream). Every decompression is
// bounded: the forms without a limit of their own take the limits table's `decompressedSize`,
// and passing it is an error of the form's kind.
// File forms log "ZipCompress Compress Error:" / "ZipCompress Decompress Error:" and return
// false; they write through a temporary file renamed over the destination, so a failure leaves
// the destination as it was. The destination's folder must exist.
class ZipCompress {
public:
    ZipCompress() = delete;

    static base::BytesPtr Compress(const base::BytesPtr& bytes);
    static base::BytesPtr Compress(std::span<const std::uint8_t> bytes);
    static base::BytesPtr Decompress(const base::BytesPtr& bytes);
    static base::BytesPtr Decompress(std::span<const std::uint8_t> bytes);
    // With a bound of the caller's own (hot-fix files): raises CodecError as soon as the output
    // would pass `maxBytes`.
    static base::BytesPtr Decompress(std::span<const std::uint8_t> bytes, std::size_t maxBytes);
    // Base64 of the bzip2 stream of the text's bytes.
    static std::string Compress(const std::string& inputString);
    // Ill-formed UTF-8 in the decompressed bytes reads as U+FFFD.
    static std::string Decompress(const std::string& inputString);
    // bzip2 of the source file.
    static bool Compress(const std::string& srcPath, const std::string& desPath);
    // The uncompressed content of the first entry of the zip archive `srcPath` (an archive
    // without entries gives an empty file). Entry names are never used as paths.
    static bool Decompress(const std::string& srcPath, const std::string& desPath);
    // Fails (logged, destination untouched) once the entry passes `maxBytes`.
    static bool Decompress(const std::string& srcPath, const std::string& desPath, std::size_t maxBytes);
    static void CopyTo(std::istream& input, std::ostream& output);
};

}  // namespace PCompress

using PCompress::ZipCompress;

}  // namespace PModule
