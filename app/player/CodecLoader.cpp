// The pattern, image and compression libraries of the game player, loaded at their first use
// (see LibraryLoader.h): a run that matches no pattern, decodes no image and unpacks nothing
// never maps PCRE2, stb, zlib or bzip2.

#define PCRE2_CODE_UNIT_WIDTH 0
#include <bzlib.h>
#include <pcre2.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <cstring>

#include "LibraryLoader.h"

namespace {

// clang-format off
#define PM_PCRE2_FUNCTIONS(X, W) \
    X(pcre2_code_free_##W) X(pcre2_compile_##W) X(pcre2_compile_context_create_##W) \
    X(pcre2_compile_context_free_##W) X(pcre2_get_error_message_##W) X(pcre2_get_ovector_pointer_##W) \
    X(pcre2_match_##W) X(pcre2_match_context_create_##W) X(pcre2_match_context_free_##W) \
    X(pcre2_match_data_create_from_pattern_##W) X(pcre2_match_data_free_##W) X(pcre2_set_depth_limit_##W) \
    X(pcre2_set_match_limit_##W) X(pcre2_set_newline_##W)
#define PM_PCRE2_8_FUNCTIONS(X) PM_PCRE2_FUNCTIONS(X, 8)
#define PM_PCRE2_16_FUNCTIONS(X) PM_PCRE2_FUNCTIONS(X, 16)
#define PM_STB_FUNCTIONS(X) \
    X(stbi_failure_reason) X(stbi_image_free) X(stbi_info_from_memory) X(stbi_load_from_memory) \
    X(stbi_write_jpg_to_func) X(stbi_write_png_to_func) X(stbi_write_tga_to_func)
#define PM_ZLIB_FUNCTIONS(X) \
    X(deflate) X(deflateBound) X(deflateEnd) X(deflateInit2_) X(inflate) X(inflateEnd) X(inflateInit2_) \
    X(inflateReset) X(zError)
#define PM_BZIP2_FUNCTIONS(X) \
    X(BZ2_bzCompress) X(BZ2_bzCompressEnd) X(BZ2_bzCompressInit) X(BZ2_bzDecompress) X(BZ2_bzDecompressEnd) \
    X(BZ2_bzDecompressInit)
// clang-format on
PM_LAZY_LIBRARY(Pcre2_8, Pcre2_8Lib, "libpcre2-8.so.0", PM_PCRE2_8_FUNCTIONS)
PM_LAZY_LIBRARY(Pcre2_16, Pcre2_16Lib, "libpcre2-16.so.0", PM_PCRE2_16_FUNCTIONS)
PM_LAZY_LIBRARY(Stb, StbLib, "libstb.so.0", PM_STB_FUNCTIONS)
PM_LAZY_LIBRARY(Zlib, ZlibLib, "libz.so.1", PM_ZLIB_FUNCTIONS)
PM_LAZY_LIBRARY(Bzip2, Bzip2Lib, "libbz2.so.1.0", PM_BZIP2_FUNCTIONS)

constexpr const char* kNoPcre2 = "PCRE2 is not available";
constexpr const char* kNoStb = "stb is not available";
constexpr const char* kNoZlib = "zlib is not available";

// The message of a missing library where PCRE2 writes its messages: its length, or the error
// PCRE2 gives when the buffer is too small.
template <class Unit>
int MissingPcre2Message(Unit* buffer, PCRE2_SIZE size) {
    const std::size_t n = std::strlen(kNoPcre2);
    if (!buffer || size <= n) return PCRE2_ERROR_NOMEMORY;
    for (std::size_t i = 0; i < n; ++i) buffer[i] = static_cast<Unit>(kNoPcre2[i]);
    buffer[n] = 0;
    return static_cast<int>(n);
}

}  // namespace

// Without the library every call fails as the library reports a failure: null, an error code or
// nothing.
extern "C" {

#define PM_PCRE2_WRAPPERS(W, Lib) \
    void pcre2_code_free_##W(pcre2_code_##W* code) { \
        if (auto f = Lib().pcre2_code_free_##W) f(code); \
    } \
    pcre2_code_##W* pcre2_compile_##W(PCRE2_SPTR##W pattern, PCRE2_SIZE length, uint32_t options, \
                                      int* error, PCRE2_SIZE* offset, pcre2_compile_context_##W* context) { \
        if (auto f = Lib().pcre2_compile_##W) return f(pattern, length, options, error, offset, context); \
        if (error) *error = PCRE2_ERROR_NOMEMORY; \
        if (offset) *offset = 0; \
        return nullptr; \
    } \
    pcre2_compile_context_##W* pcre2_compile_context_create_##W(pcre2_general_context_##W* general) { \
        auto f = Lib().pcre2_compile_context_create_##W; \
        return f ? f(general) : nullptr; \
    } \
    void pcre2_compile_context_free_##W(pcre2_compile_context_##W* context) { \
        if (auto f = Lib().pcre2_compile_context_free_##W) f(context); \
    } \
    int pcre2_get_error_message_##W(int code, PCRE2_UCHAR##W* buffer, PCRE2_SIZE size) { \
        auto f = Lib().pcre2_get_error_message_##W; \
        return f ? f(code, buffer, size) : MissingPcre2Message(buffer, size); \
    } \
    PCRE2_SIZE* pcre2_get_ovector_pointer_##W(pcre2_match_data_##W* data) { \
        auto f = Lib().pcre2_get_ovector_pointer_##W; \
        return f ? f(data) : nullptr; \
    } \
    int pcre2_match_##W(const pcre2_code_##W* code, PCRE2_SPTR##W subject, PCRE2_SIZE length, \
                        PCRE2_SIZE start, uint32_t options, pcre2_match_data_##W* data, \
                        pcre2_match_context_##W* context) { \
        auto f = Lib().pcre2_match_##W; \
        return f ? f(code, subject, length, start, options, data, context) : PCRE2_ERROR_NOMEMORY; \
    } \
    pcre2_match_context_##W* pcre2_match_context_create_##W(pcre2_general_context_##W* general) { \
        auto f = Lib().pcre2_match_context_create_##W; \
        return f ? f(general) : nullptr; \
    } \
    void pcre2_match_context_free_##W(pcre2_match_context_##W* context) { \
        if (auto f = Lib().pcre2_match_context_free_##W) f(context); \
    } \
    pcre2_match_data_##W* pcre2_match_data_create_from_pattern_##W(const pcre2_code_##W* code, \
                                                                   pcre2_general_context_##W* general) { \
        auto f = Lib().pcre2_match_data_create_from_pattern_##W; \
        return f ? f(code, general) : nullptr; \
    } \
    void pcre2_match_data_free_##W(pcre2_match_data_##W* data) { \
        if (auto f = Lib().pcre2_match_data_free_##W) f(data); \
    } \
    int pcre2_set_depth_limit_##W(pcre2_match_context_##W* context, uint32_t limit) { \
        auto f = Lib().pcre2_set_depth_limit_##W; \
        return f ? f(context, limit) : 0; \
    } \
    int pcre2_set_match_limit_##W(pcre2_match_context_##W* context, uint32_t limit) { \
        auto f = Lib().pcre2_set_match_limit_##W; \
        return f ? f(context, limit) : 0; \
    } \
    int pcre2_set_newline_##W(pcre2_compile_context_##W* context, uint32_t newline) { \
        auto f = Lib().pcre2_set_newline_##W; \
        return f ? f(context, newline) : 0; \
    }

PM_PCRE2_WRAPPERS(8, Pcre2_8Lib)
PM_PCRE2_WRAPPERS(16, Pcre2_16Lib)

const char* stbi_failure_reason(void) {
    auto f = StbLib().stbi_failure_reason;
    return f ? f() : kNoStb;
}

void stbi_image_free(void* pixels) {
    if (auto f = StbLib().stbi_image_free) f(pixels);
}

int stbi_info_from_memory(stbi_uc const* buffer, int len, int* x, int* y, int* comp) {
    auto f = StbLib().stbi_info_from_memory;
    return f ? f(buffer, len, x, y, comp) : 0;
}

stbi_uc* stbi_load_from_memory(stbi_uc const* buffer, int len, int* x, int* y, int* comp, int req_comp) {
    auto f = StbLib().stbi_load_from_memory;
    return f ? f(buffer, len, x, y, comp, req_comp) : nullptr;
}

int stbi_write_jpg_to_func(stbi_write_func* func, void* context, int x, int y, int comp, const void* data,
                           int quality) {
    auto f = StbLib().stbi_write_jpg_to_func;
    return f ? f(func, context, x, y, comp, data, quality) : 0;
}

int stbi_write_png_to_func(stbi_write_func* func, void* context, int x, int y, int comp, const void* data,
                           int stride_bytes) {
    auto f = StbLib().stbi_write_png_to_func;
    return f ? f(func, context, x, y, comp, data, stride_bytes) : 0;
}

int stbi_write_tga_to_func(stbi_write_func* func, void* context, int x, int y, int comp, const void* data) {
    auto f = StbLib().stbi_write_tga_to_func;
    return f ? f(func, context, x, y, comp, data) : 0;
}

int deflate(z_streamp strm, int flush) {
    auto f = ZlibLib().deflate;
    return f ? f(strm, flush) : Z_STREAM_ERROR;
}

uLong deflateBound(z_streamp strm, uLong sourceLen) {
    auto f = ZlibLib().deflateBound;
    return f ? f(strm, sourceLen) : 0;
}

int deflateEnd(z_streamp strm) {
    auto f = ZlibLib().deflateEnd;
    return f ? f(strm) : Z_STREAM_ERROR;
}

int deflateInit2_(z_streamp strm, int level, int method, int windowBits, int memLevel, int strategy,
                  const char* version, int stream_size) {
    auto f = ZlibLib().deflateInit2_;
    return f ? f(strm, level, method, windowBits, memLevel, strategy, version, stream_size) : Z_MEM_ERROR;
}

int inflate(z_streamp strm, int flush) {
    auto f = ZlibLib().inflate;
    return f ? f(strm, flush) : Z_STREAM_ERROR;
}

int inflateEnd(z_streamp strm) {
    auto f = ZlibLib().inflateEnd;
    return f ? f(strm) : Z_STREAM_ERROR;
}

int inflateInit2_(z_streamp strm, int windowBits, const char* version, int stream_size) {
    auto f = ZlibLib().inflateInit2_;
    return f ? f(strm, windowBits, version, stream_size) : Z_MEM_ERROR;
}

int inflateReset(z_streamp strm) {
    auto f = ZlibLib().inflateReset;
    return f ? f(strm) : Z_STREAM_ERROR;
}

const char* zError(int code) {
    auto f = ZlibLib().zError;
    return f ? f(code) : kNoZlib;
}

int BZ2_bzCompress(bz_stream* strm, int action) {
    auto f = Bzip2Lib().BZ2_bzCompress;
    return f ? f(strm, action) : BZ_PARAM_ERROR;
}

int BZ2_bzCompressEnd(bz_stream* strm) {
    auto f = Bzip2Lib().BZ2_bzCompressEnd;
    return f ? f(strm) : BZ_PARAM_ERROR;
}

int BZ2_bzCompressInit(bz_stream* strm, int blockSize100k, int verbosity, int workFactor) {
    auto f = Bzip2Lib().BZ2_bzCompressInit;
    return f ? f(strm, blockSize100k, verbosity, workFactor) : BZ_CONFIG_ERROR;
}

int BZ2_bzDecompress(bz_stream* strm) {
    auto f = Bzip2Lib().BZ2_bzDecompress;
    return f ? f(strm) : BZ_PARAM_ERROR;
}

int BZ2_bzDecompressEnd(bz_stream* strm) {
    auto f = Bzip2Lib().BZ2_bzDecompressEnd;
    return f ? f(strm) : BZ_PARAM_ERROR;
}

int BZ2_bzDecompressInit(bz_stream* strm, int verbosity, int small) {
    auto f = Bzip2Lib().BZ2_bzDecompressInit;
    return f ? f(strm, verbosity, small) : BZ_CONFIG_ERROR;
}

}  // extern "C"
