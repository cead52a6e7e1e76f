// The process allocator. With PM_MIMALLOC the program links mimalloc, which then serves malloc
// for the whole process (the libraries' blocks included); operator new and delete call it
// directly rather than through malloc. Value trees, scripts and requests are many small blocks
// made and freed together, which its per-thread free lists make cheap, both ways.
#if defined(PM_MIMALLOC)
#include <mimalloc-new-delete.h>
#include <mimalloc.h>

#include <cstdlib>

namespace {

// The heap asks for 2 MiB pages where the system gives them on request: start-up alone fills
// a few MiB (the type registry, the script state), and a 4 KiB page at a time that is a fault
// per page, which costs more than the rest of start-up. Set before the first block is taken,
// as the first reservation of heap memory reads it; later ones follow it too.
// The allocator's own setting in the environment, when there is one, stands.
__attribute__((constructor(101))) void AskForLargePages() {
    if (!std::getenv("MIMALLOC_LARGE_OS_PAGES")) mi_option_enable(mi_option_large_os_pages);
}

}  // namespace
#endif
