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
