#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace PModule {

// The text encodings that EncodingType tells apart. `Default` is the platform's default text
// encoding; on this platform that is ISO-8859-1 (one character per byte), since UTF-8 has
// already been ruled out when it is the answer.
enum class TextEncoding : int { UTF8 = 0, UTF16LE = 1, UTF16BE = 2, Default = 3 };

// Which text encoding a file most likely uses: valid UTF-8 shape first, then the byte-order marks
// FF FE 41 (UTF-16 little-endian), FE FF 00 (big-endian) and EF BB BF (UTF-8).
// Bytes that end inside a UTF-8 sequence of otherwise valid shape raise CodecError
// "非预期的byte格式"; a file that cannot be read raises std::filesystem::filesystem_error.
class EncodingType {
public:
    EncodingType() = delete;

    static TextEncoding GetType(const std::string& FILE_NAME);
    // Reads the stream from its position to its end and closes it. A stream of 2^31 bytes or
    // more is read as empty.
    static TextEncoding GetType(std::ifstream& fs);

private:
    static bool IsValidUtf8(const std::uint8_t* bytes, std::size_t size);
};

}  // namespace PModule
