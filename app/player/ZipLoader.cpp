// The game player's libzip, loaded at its first use (see LibraryLoader.h): a run that opens no
// archive never maps libzip and the compression and crypto libraries it needs.

#include <zip.h>

#include "LibraryLoader.h"

namespace {

// clang-format off
#define PM_ZIP_FUNCTIONS(X) \
    X(zip_discard) X(zip_error_fini) X(zip_error_init_with_code) X(zip_error_strerror) X(zip_fclose) \
    X(zip_fdopen) X(zip_file_strerror) X(zip_fopen_index) X(zip_fread) X(zip_get_num_entries) \
    X(zip_name_locate) X(zip_open) X(zip_stat_index) X(zip_stat_init) X(zip_strerror)
// clang-format on

PM_LAZY_LIBRARY(LibZipFunctions, LibZip, "libzip.so.4", PM_ZIP_FUNCTIONS)

constexpr const char* kMissing = "libzip is not available";

}  // namespace

// Without the library every call fails as libzip reports a failure: null, -1 or nothing.
extern "C" {

PM_FORWARD_VOID(LibZip, zip_discard, (zip_t * a0), (a0))
PM_FORWARD_VOID(LibZip, zip_error_fini, (zip_error_t * a0), (a0))
PM_FORWARD_VOID(LibZip, zip_error_init_with_code, (zip_error_t * a0, int a1), (a0, a1))
PM_FORWARD(LibZip, const char*, zip_error_strerror, (zip_error_t * a0), (a0), kMissing)
PM_FORWARD(LibZip, int, zip_fclose, (zip_file_t * a0), (a0), -1)
PM_FORWARD(LibZip, zip_t*, zip_fdopen, (int a0, int a1, int* a2), (a0, a1, a2), decltype(f(a0, a1, a2))())
PM_FORWARD(LibZip, const char*, zip_file_strerror, (zip_file_t * a0), (a0), kMissing)
PM_FORWARD(LibZip, zip_file_t*, zip_fopen_index, (zip_t * a0, zip_uint64_t a1, zip_flags_t a2), (a0, a1, a2),
           decltype(f(a0, a1, a2))())
PM_FORWARD(LibZip, zip_int64_t, zip_fread, (zip_file_t * a0, void* a1, zip_uint64_t a2), (a0, a1, a2), -1)
PM_FORWARD(LibZip, zip_int64_t, zip_get_num_entries, (zip_t * a0, zip_flags_t a1), (a0, a1), -1)
PM_FORWARD(LibZip, zip_int64_t, zip_name_locate, (zip_t * a0, const char* a1, zip_flags_t a2), (a0, a1, a2),
           -1)
PM_FORWARD(LibZip, zip_t*, zip_open, (const char* a0, int a1, int* a2), (a0, a1, a2),
           decltype(f(a0, a1, a2))())
PM_FORWARD(LibZip, int, zip_stat_index, (zip_t * a0, zip_uint64_t a1, zip_flags_t a2, zip_stat_t* a3),
           (a0, a1, a2, a3), -1)
PM_FORWARD_VOID(LibZip, zip_stat_init, (zip_stat_t * a0), (a0))
PM_FORWARD(LibZip, const char*, zip_strerror, (zip_t * a0), (a0), kMissing)

}  // extern "C"
