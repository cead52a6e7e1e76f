// The game player's libcurl, loaded at the first request (see LibraryLoader.h): a run that makes
// no request never maps libcurl and the thirty-odd libraries it needs. The player exports none
// of these definitions, so libcurl's own calls stay inside libcurl.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "LibraryLoader.h"

namespace {

// clang-format off
#define PM_CURL_FUNCTIONS(X) \
    X(curl_global_init) X(curl_easy_init) X(curl_easy_cleanup) X(curl_easy_setopt) X(curl_easy_getinfo) \
    X(curl_easy_strerror) X(curl_slist_append) X(curl_slist_free_all) X(curl_multi_init) X(curl_multi_cleanup) \
    X(curl_multi_add_handle) X(curl_multi_remove_handle) X(curl_multi_perform) X(curl_multi_poll) \
    X(curl_multi_info_read) X(curl_mime_init) X(curl_mime_free) X(curl_mime_addpart) X(curl_mime_name) \
    X(curl_mime_data) X(curl_mime_filename) X(curl_mime_type) X(curl_easy_pause) X(curl_free) X(curl_url) \
    X(curl_url_cleanup) X(curl_url_get) X(curl_url_set) X(curl_easy_reset)
// clang-format on
PM_LAZY_LIBRARY(Curl, Lib, "libcurl.so.4", PM_CURL_FUNCTIONS)

}  // namespace

extern "C" {

PM_FORWARD(Lib, CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
PM_FORWARD(Lib, CURL*, curl_easy_init, (), (), nullptr)
PM_FORWARD_VOID(Lib, curl_easy_cleanup, (CURL * handle), (handle))
PM_FORWARD_VOID(Lib, curl_easy_reset, (CURL * handle), (handle))

// The two variadic forwarders keep libcurl's own signatures, whose last named parameter is an
// enum; its promotion to int matches how every ABI this builds for passes it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wvarargs"

// Every option takes one argument, whose type the option's number range gives.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    auto f = Lib().curl_easy_setopt;
    if (!f) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, option);
    CURLcode r;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        r = f(handle, option, va_arg(ap, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        r = f(handle, option, va_arg(ap, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        r = f(handle, option, va_arg(ap, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        r = f(handle, option, va_arg(ap, curl_off_t));
    else
        r = f(handle, option, va_arg(ap, void*));
    va_end(ap);
    return r;
}

// Every item is read through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    auto f = Lib().curl_easy_getinfo;
    if (!f) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, info);
    const CURLcode r = f(handle, info, va_arg(ap, void*));
    va_end(ap);
    return r;
}

#pragma GCC diagnostic pop

PM_FORWARD(Lib, const char*, curl_easy_strerror, (CURLcode code), (code), "libcurl is not available")
PM_FORWARD(Lib, curl_slist*, curl_slist_append, (curl_slist * list, const char* text), (list, text), nullptr)
PM_FORWARD_VOID(Lib, curl_slist_free_all, (curl_slist * list), (list))
PM_FORWARD(Lib, CURLM*, curl_multi_init, (), (), nullptr)
PM_FORWARD(Lib, CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), CURLM_INTERNAL_ERROR)
PM_FORWARD(Lib, CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* handle), (multi, handle),
           CURLM_INTERNAL_ERROR)
PM_FORWARD(Lib, CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* handle), (multi, handle),
           CURLM_INTERNAL_ERROR)
PM_FORWARD(Lib, CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running),
           CURLM_INTERNAL_ERROR)
PM_FORWARD(Lib, CURLMcode, curl_multi_poll,
           (CURLM * multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready),
           (multi, extra, count, timeoutMs, ready), CURLM_INTERNAL_ERROR)
PM_FORWARD(Lib, CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left), nullptr)
PM_FORWARD(Lib, curl_mime*, curl_mime_init, (CURL * handle), (handle), nullptr)
PM_FORWARD_VOID(Lib, curl_mime_free, (curl_mime * mime), (mime))
PM_FORWARD(Lib, curl_mimepart*, curl_mime_addpart, (curl_mime * mime), (mime), nullptr)
PM_FORWARD(Lib, CURLcode, curl_mime_name, (curl_mimepart * part, const char* name), (part, name),
           CURLE_FAILED_INIT)
PM_FORWARD(Lib, CURLcode, curl_mime_data, (curl_mimepart * part, const char* data, size_t size),
           (part, data, size), CURLE_FAILED_INIT)
PM_FORWARD(Lib, CURLcode, curl_mime_filename, (curl_mimepart * part, const char* name), (part, name),
           CURLE_FAILED_INIT)
PM_FORWARD(Lib, CURLcode, curl_mime_type, (curl_mimepart * part, const char* type), (part, type),
           CURLE_FAILED_INIT)
PM_FORWARD(Lib, CURLcode, curl_easy_pause, (CURL * handle, int bitmask), (handle, bitmask), CURLE_FAILED_INIT)
PM_FORWARD_VOID(Lib, curl_free, (void* p), (p))
PM_FORWARD(Lib, CURLU*, curl_url, (), (), nullptr)
PM_FORWARD_VOID(Lib, curl_url_cleanup, (CURLU * url), (url))
PM_FORWARD(Lib, CURLUcode, curl_url_get, (CURLU * url, CURLUPart what, char** part, unsigned int flags),
           (url, what, part, flags), CURLUE_BAD_HANDLE)
PM_FORWARD(Lib, CURLUcode, curl_url_set, (CURLU * url, CURLUPart what, const char* part, unsigned int flags),
           (url, what, part, flags), CURLUE_BAD_HANDLE)

}  // extern "C"
