#include "res/codec/EncodingType.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "res/codec/CodecError.h"

namespace PModule {

TextEncoding EncodingType::GetType(const std::string& FILE_NAME) {
    // A folder opens as a stream too; reading it is the error the caller must see.
    std::error_code ec;
    const auto kind = std::filesystem::status(FILE_NAME, ec).type();
    if (!ec && kind != std::filesystem::file_type::regular)
        throw std::filesystem::filesystem_error(
            "Could not read file", FILE_NAME,
            std::error_code(kind == std::filesystem::file_type::directory ? EISDIR : EINVAL,
                            std::generic_category()));
    std::ifstream fs(FILE_NAME, std::ios::binary);
    if (!fs)
        throw std::filesystem::filesystem_error(
            "Could not open file", FILE_NAME,
            std::error_code(errno ? errno : ENOENT, std::generic_category()));
    return GetType(fs);
}

TextEncoding EncodingType::GetType(std::ifstream& fs) {
    if (!fs.is_open())
        throw std::filesystem::filesystem_error("The file is not open",
                                                std::error_code(EBADF, std::generic_category()));
    std::vector<std::uint8_t> bytes;
    std::streamoff pos = fs.tellg();
    fs.seekg(0, std::ios::end);
    std::streamoff length = fs.tellg();
    fs.seekg(pos < 0 ? 0 : pos, std::ios::beg);
    // The length is taken as a 32-bit count: 2^31 bytes or more count as none.
    if (pos >= 0 && length > pos && length < (std::streamoff(1) << 31)) {
        bytes.resize(static_cast<std::size_t>(length - pos));
        fs.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(fs.gcount()));
    }
    bool bad = fs.bad();
    fs.close();
    if (bad)
        throw std::filesystem::filesystem_error("Could not read file",
                                                std::error_code(EIO, std::generic_category()));

    TextEncoding answer = TextEncoding::Default;
    if (IsValidUtf8(bytes.data(), bytes.size()))
        answer = TextEncoding::UTF8;
    else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0x41)
        answer = TextEncoding::UTF16LE;
    else if (bytes.size() >= 3 && bytes[0] == 0xFE && bytes[1] == 0xFF && bytes[2] == 0x00)
        answer = TextEncoding::UTF16BE;
    else if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        answer = TextEncoding::UTF8;
    return answer;
}

bool EncodingType::IsValidUtf8(const std::uint8_t* bytes, std::size_t size) {
    int owed = 1;  // bytes still owed by the open sequence, plus one
    for (std::size_t i = 0; i < size; ++i) {
        std::uint8_t b = bytes[i];
        if (owed == 1) {
            if (b < 0x80) continue;
            int lead = 0;
            for (std::uint8_t m = 0x80; m != 0 && (b & m); m >>= 1) ++lead;
            if (lead == 1 || lead >= 7) return false;
            owed = lead;
        } else {
            if ((b & 0xC0) != 0x80) return false;
            --owed;
        }
    }
    if (owed >= 2) throw CodecError("非预期的byte格式");
    return true;
}

}  // namespace PModule
