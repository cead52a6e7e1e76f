/*
 * Wraps the dynamic loader: failing to open a library prints the reason, while a missing function
 * just comes back as null.
 */
#include "LibraryLoader.h"

#include <dlfcn.h>

#include <cstdio>

namespace player {

void* OpenLibrary(const char* soname) {
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) std::fprintf(stderr, "pmodule: cannot load %s: %s\n", soname, ::dlerror());
    return handle;
}

void* LibraryFunction(void* library, const char* name) {
    return library ? ::dlsym(library, name) : nullptr;
}

}  // namespace player
