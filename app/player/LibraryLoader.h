#pragma once

// Libraries the game player loads at their first use rather than before main (see
// CurlLoader.cpp, MediaLoader.cpp): their functions are defined in the player and forward to
// the library, which --as-needed then leaves out of the executable's needs.

namespace player {

// The library of that name, opened once; null (with a line on standard error) when it is
// missing.
void* OpenLibrary(const char* soname);
// The function of that name in an opened library, or null.
void* LibraryFunction(void* library, const char* name);

}  // namespace player

// PM_LAZY_LIBRARY(Table, Accessor, "soname", LIST): a struct with one pointer per function the
// X-macro LIST names, and `const Table& Accessor()`, which fills it from the library at its first
// call. A pointer stays null when the library or that function is missing.
#define PM_LAZY_POINTER(name) decltype(&::name) name = nullptr;
#define PM_LAZY_LOOKUP(name) \
    table.name = reinterpret_cast<decltype(table.name)>(::player::LibraryFunction(handle, #name));
#define PM_LAZY_LIBRARY(Table, Accessor, soname, LIST) \
    struct Table { \
        LIST(PM_LAZY_POINTER) \
    }; \
    const Table& Accessor() { \
        static const Table lib = [] { \
            Table table; \
            if (void* handle = ::player::OpenLibrary(soname)) { \
                LIST(PM_LAZY_LOOKUP) \
            } \
            return table; \
        }(); \
        return lib; \
    }

// A definition that forwards to the library's function, or gives `fallback` (what the library
// itself answers on failure) when the library or the function is missing.
#define PM_FORWARD(Accessor, R, name, params, args, fallback) \
    R name params { \
        auto f = Accessor().name; \
        return f ? f args : fallback; \
    }
#define PM_FORWARD_VOID(Accessor, name, params, args) \
    void name params { \
        if (auto f = Accessor().name) f args; \
    }
