// The process allocator. With PM_MIMALLOC the program links mimalloc, which then serves malloc
// for the whole process (the libraries' blocks included); operator new and delete call it
// directly rather than through malloc. Value trees, scripts and requests are many small blocks
// made and freed together, which its per-thread free lists make cheap, both ways.
#if defined(PM_MIMALLOC)
#include <mimalloc-new-delete.h>
#endif
