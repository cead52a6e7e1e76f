#include "Player.h"

#ifdef PM_CRASH_POINTS
// The crash tests' player: the environment variable PM_CRASH_AT (k > 0) ends the process at the
// k-th file operation of the content update, as a kill would.
#include <cstdio>
#include <cstdlib>

#include "hotfix/HotFixFiles.h"

namespace {

long crashAt = 0;

void CrashPoint() {
    static long seen = 0;
    if (++seen == crashAt) {
        std::fflush(nullptr);
        std::_Exit(86);
    }
}

}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef PM_CRASH_POINTS
    if (const char* at = std::getenv("PM_CRASH_AT")) crashAt = std::atol(at);
    if (crashAt > 0) PModule::hotfix::SetOperationHook(&CrashPoint);
#endif
    return player::Main(argc, argv);
}
