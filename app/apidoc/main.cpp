// pmapidoc DIR: writes the Lua API reference (DIR/lua-api.md) and the language server's
// annotation stubs (DIR/lua-types/*.lua) from the type registry.

#include <cstdio>
#include <string>

#include "ApiDoc.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pmapidoc DIR\n");
        return 2;
    }
    std::string error;
    if (!apidoc::Write(argv[1], error)) {
        std::fprintf(stderr, "pmapidoc: %s\n", error.c_str());
        return 1;
    }
    std::printf("pmapidoc: wrote %s/lua-api.md and %s/lua-types/\n", argv[1], argv[1]);
    return 0;
}
