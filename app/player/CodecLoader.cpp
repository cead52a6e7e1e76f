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
    PM_FORWARD_VOID(Lib, pcre2_code_free_##W, (pcre2_code_##W * code), (code)) \
    pcre2_code_##W* pcre2_compile_##W(PCRE2_SPTR##W pattern, PCRE2_SIZE length, uint32_t options, \
                                      int* error, PCRE2_SIZE* offset, pcre2_compile_context_##W* context) { \
        if (auto f = Lib().pcre2_compile_##W) return f(pattern, length, options, error, offset, context); \
        if (error) *error = PCRE2_ERROR_NOMEMORY; \
        if (offset) *offset = 0; \
        return nullptr; \
    } \
    PM_FORWARD(Lib, pcre2_compile_context_##W*, pcre2_compile_context_create_##W, \
               (pcre2_general_context_##W * general), (general), nullptr) \
    PM_FORWARD_VOID(Lib, pcre2_compile_context_free_##W, (pcre2_compile_context_##W * context), (context)) \
    PM_FORWARD(Lib, int, pcre2_get_error_message_##W, (int code, PCRE2_UCHAR##W* buffer, PCRE2_SIZE size), \
               (code, buffer, size), MissingPcre2Message(buffer, size)) \
    PM_FORWARD(Lib, PCRE2_SIZE*, pcre2_get_ovector_pointer_##W, (pcre2_match_data_##W * data), (data), \
               nullptr) \
    PM_FORWARD(Lib, int, pcre2_match_##W, \
               (const pcre2_code_##W* code, PCRE2_SPTR##W subject, PCRE2_SIZE length, PCRE2_SIZE start, \
                uint32_t options, pcre2_match_data_##W* data, pcre2_match_context_##W* context), \
               (code, subject, length, start, options, data, context), PCRE2_ERROR_NOMEMORY) \
    PM_FORWARD(Lib, pcre2_match_context_##W*, pcre2_match_context_create_##W, \
               (pcre2_general_context_##W * general), (general), nullptr) \
    PM_FORWARD_VOID(Lib, pcre2_match_context_free_##W, (pcre2_match_context_##W * context), (context)) \
    PM_FORWARD(Lib, pcre2_match_data_##W*, pcre2_match_data_create_from_pattern_##W, \
               (const pcre2_code_##W* code, pcre2_general_context_##W* general), (code, general), nullptr) \
    PM_FORWARD_VOID(Lib, pcre2_match_data_free_##W, (pcre2_match_data_##W * data), (data)) \
    PM_FORWARD(Lib, int, pcre2_set_depth_limit_##W, (pcre2_match_context_##W * context, uint32_t limit), \
               (context, limit), 0) \
    PM_FORWARD(Lib, int, pcre2_set_match_limit_##W, (pcre2_match_context_##W * context, uint32_t limit), \
               (context, limit), 0) \
    PM_FORWARD(Lib, int, pcre2_set_newline_##W, (pcre2_compile_context_##W * context, uint32_t newline), \
               (context, newline), 0)

PM_PCRE2_WRAPPERS(8, Pcre2_8Lib)
PM_PCRE2_WRAPPERS(16, Pcre2_16Lib)

PM_FORWARD(StbLib, const char*, stbi_failure_reason, (void), (), kNoStb)
PM_FORWARD_VOID(StbLib, stbi_image_free, (void* pixels), (pixels))
PM_FORWARD(StbLib, int, stbi_info_from_memory, (stbi_uc const* buffer, int len, int* x, int* y, int* comp),
           (buffer, len, x, y, comp), 0)
PM_FORWARD(StbLib, stbi_uc*, stbi_load_from_memory,
           (stbi_uc const* buffer, int len, int* x, int* y, int* comp, int req_comp),
           (buffer, len, x, y, comp, req_comp), nullptr)
PM_FORWARD(StbLib, int, stbi_write_jpg_to_func,
           (stbi_write_func * func, void* context, int x, int y, int comp, const void* data, int quality),
           (func, context, x, y, comp, data, quality), 0)
PM_FORWARD(StbLib, int, stbi_write_png_to_func,
           (stbi_write_func * func, void* context, int x, int y, int comp, const void* data,
            int stride_bytes),
           (func, context, x, y, comp, data, stride_bytes), 0)
PM_FORWARD(StbLib, int, stbi_write_tga_to_func,
           (stbi_write_func * func, void* context, int x, int y, int comp, const void* data),
           (func, context, x, y, comp, data), 0)
PM_FORWARD(ZlibLib, int, deflate, (z_streamp strm, int flush), (strm, flush), Z_STREAM_ERROR)
PM_FORWARD(ZlibLib, uLong, deflateBound, (z_streamp strm, uLong sourceLen), (strm, sourceLen), 0)
PM_FORWARD(ZlibLib, int, deflateEnd, (z_streamp strm), (strm), Z_STREAM_ERROR)
PM_FORWARD(ZlibLib, int, deflateInit2_,
           (z_streamp strm, int level, int method, int windowBits, int memLevel, int strategy,
            const char* version, int stream_size),
           (strm, level, method, windowBits, memLevel, strategy, version, stream_size), Z_MEM_ERROR)
PM_FORWARD(ZlibLib, int, inflate, (z_streamp strm, int flush), (strm, flush), Z_STREAM_ERROR)
PM_FORWARD(ZlibLib, int, inflateEnd, (z_streamp strm), (strm), Z_STREAM_ERROR)
PM_FORWARD(ZlibLib, int, inflateInit2_,
           (z_streamp strm, int windowBits, const char* version, int stream_size),
           (strm, windowBits, version, stream_size), Z_MEM_ERROR)
PM_FORWARD(ZlibLib, int, inflateReset, (z_streamp strm), (strm), Z_STREAM_ERROR)
PM_FORWARD(ZlibLib, const char*, zError, (int code), (code), kNoZlib)
PM_FORWARD(Bzip2Lib, int, BZ2_bzCompress, (bz_stream * strm, int action), (strm, action), BZ_PARAM_ERROR)
PM_FORWARD(Bzip2Lib, int, BZ2_bzCompressEnd, (bz_stream * strm), (strm), BZ_PARAM_ERROR)
PM_FORWARD(Bzip2Lib, int, BZ2_bzCompressInit,
           (bz_stream * strm, int blockSize100k, int verbosity, int workFactor),
           (strm, blockSize100k, verbosity, workFactor), BZ_CONFIG_ERROR)
PM_FORWARD(Bzip2Lib, int, BZ2_bzDecompress, (bz_stream * strm), (strm), BZ_PARAM_ERROR)
PM_FORWARD(Bzip2Lib, int, BZ2_bzDecompressEnd, (bz_stream * strm), (strm), BZ_PARAM_ERROR)
PM_FORWARD(Bzip2Lib, int, BZ2_bzDecompressInit, (bz_stream * strm, int verbosity, int small),
           (strm, verbosity, small), BZ_CONFIG_ERROR)

}  // extern "C"
