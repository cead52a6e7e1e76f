#include "net/socket/BodyPool.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace PModule {

namespace {

constexpr std::size_t kBatch = 64;
// What the nodes kept between threads may hold in all: a burst of small bodies that the main
// thread lets go late comes back in full, a burst of large ones in part.
constexpr std::size_t kSharedBytes = 8u << 20;
constexpr std::size_t kAhead = 8;
constexpr std::size_t kAheadBytes = 512;  // of an array a few bodies ahead

// One pooled body: the array and the shared pointer's bookkeeping share a cache line, and the
// array keeps its storage between uses. The array is never destroyed while the node is pooled.
struct alignas(64) Node {
    base::Bytes bytes;
    alignas(16) unsigned char control[32];
};

void Recycle(Node* node);

// Places the shared pointer's bookkeeping block inside its node; releasing that block (after
// the last owner and the last weak reference) hands the node back to the pool.
template <class T>
struct NodeAllocator {
    using value_type = T;
    Node* node;
    explicit NodeAllocator(Node* n) : node(n) {}
    template <class U>
    NodeAllocator(const NodeAllocator<U>& other) : node(other.node) {}
    T* allocate(std::size_t n) {
        if (n * sizeof(T) <= sizeof node->control && alignof(T) <= 16)
            return reinterpret_cast<T*>(node->control);
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) {
        if (reinterpret_cast<unsigned char*>(p) != node->control) ::operator delete(p);
        Recycle(node);
    }
    template <class U>
    bool operator==(const NodeAllocator<U>& other) const {
        return node == other.node;
    }
};

// The array outlives its last owner: the node goes back to the pool with its storage.
struct KeepArray {
    void operator()(base::Bytes*) const {}
};

std::size_t Cost(const Node* n) {
    return sizeof(Node) + n->bytes.capacity();
}

// One free list shared between threads, moved in batches. Each node's cost is noted as it comes
// in, while the thread that let it go still has it at hand, so the taker does not reach into
// nodes another core wrote last while it holds the lock.
struct SharedList {
    struct Kept {
        Node* node;
        std::size_t cost;
    };
    std::mutex mu;
    std::vector<Kept> items;
    std::size_t bytes = 0;
    // Moves up to kBatch nodes into `into`.
    void TakeBatch(std::vector<Node*>& into) {
        std::lock_guard lock(mu);
        const std::size_t n = std::min(kBatch, items.size());
        for (std::size_t i = items.size() - n; i < items.size(); ++i) {
            bytes -= items[i].cost;
            into.push_back(items[i].node);
        }
        items.resize(items.size() - n);
    }
    // Keeps what fits; `from` keeps the rest, for deletion.
    void GiveBatch(std::vector<Node*>& from) {
        std::lock_guard lock(mu);
        while (!from.empty()) {
            const std::size_t cost = Cost(from.back());
            if (bytes + cost > kSharedBytes) break;
            bytes += cost;
            items.push_back({from.back(), cost});
            from.pop_back();
        }
    }
};

SharedList& Shared() {
    static auto* list = new SharedList;  // outlives every thread's cache
    return *list;
}

// A thread's cache in front of the shared list.
struct LocalList {
    std::vector<Node*> items;
    LocalList() { items.reserve(2 * kBatch); }
    ~LocalList();
    Node* Pop() {
        if (items.empty()) Shared().TakeBatch(items);
        if (items.empty()) return nullptr;
        Node* p = items.back();
        items.pop_back();
        // The nodes and arrays were last written by the thread that let them go: fetch the
        // ones a few bodies ahead now, so they are here when their turn comes.
        const std::size_t n = items.size();
        if (n > kAhead) __builtin_prefetch(items[n - kAhead], 1);
        if (n > kAhead / 2) {
            const base::Bytes& next = items[n - kAhead / 2]->bytes;
            const std::uint8_t* data = next.data();
            const std::size_t lines = std::min<std::size_t>(next.capacity(), kAheadBytes) / 64;
            for (std::size_t i = 0; i < lines; ++i) __builtin_prefetch(data + 64 * i, 1);
        }
        return p;
    }
    void Push(Node* p) {
        items.push_back(p);
        if (items.size() >= 2 * kBatch) {
            std::vector<Node*> half(items.end() - static_cast<std::ptrdiff_t>(kBatch), items.end());
            items.resize(items.size() - kBatch);
            Shared().GiveBatch(half);
            for (Node* q : half) delete q;
        }
    }
};

// The calling thread's cache: a plain pointer read on the way in, made on first use; null
// once the thread's caches are gone (at its exit), after which what it lets go is freed.
// Both are constant-initialised, so they are never destroyed themselves.
thread_local LocalList* t_local = nullptr;
thread_local bool t_cachesGone = false;

LocalList::~LocalList() {
    t_local = nullptr;
    t_cachesGone = true;
    Shared().GiveBatch(items);
    for (Node* p : items) delete p;
}

[[gnu::noinline]] LocalList* MakeLocal() {
    if (t_cachesGone) return nullptr;
    thread_local LocalList list;
    t_local = &list;
    return t_local;
}

LocalList* Local() {
    LocalList* l = t_local;
    return l ? l : MakeLocal();
}

void Recycle(Node* node) {
    LocalList* local = node->bytes.capacity() <= BodyPool::kMaxKept ? Local() : nullptr;
    if (local)
        local->Push(node);
    else
        delete node;
}

// Run blocks: few and large, so one list under a lock.
struct RunBlocks {
    static constexpr std::size_t kKept = 16;
    std::mutex mu;
    std::vector<std::uint8_t*> items;
};
RunBlocks& Runs() {
    static auto* runs = new RunBlocks;
    return *runs;
}

}  // namespace

BodyPool::RunBlock BodyPool::TakeRunBlock() {
    RunBlocks& runs = Runs();
    {
        std::lock_guard lock(runs.mu);
        if (!runs.items.empty()) {
            std::uint8_t* block = runs.items.back();
            runs.items.pop_back();
            return RunBlock(block);
        }
    }
    return RunBlock(new std::uint8_t[kRunBlock]);
}

void BodyPool::GiveRunBack::operator()(std::uint8_t* block) const {
    RunBlocks& runs = Runs();
    {
        std::lock_guard lock(runs.mu);
        if (runs.items.size() < RunBlocks::kKept) {
            runs.items.push_back(block);
            return;
        }
    }
    delete[] block;
}

void BodyPool::EvictRun(const std::uint8_t* at, std::size_t bytes) {
#if defined(__x86_64__)
    static const bool canEvict = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_CLFLUSHOPT) != 0;
    }();
    if (!canEvict) return;
    auto line = reinterpret_cast<std::uintptr_t>(at) & ~(kCacheLine - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(at) + bytes;
    for (; line < end; line += kCacheLine)
        asm volatile("clflushopt %0" : : "m"(*reinterpret_cast<const std::uint8_t*>(line)));
#else
    (void)at;
    (void)bytes;
#endif
}

base::BytesPtr BodyPool::Take(std::size_t size) {
    base::BytesPtr b = TakeEmpty(size);
    b->resize(size);
    return b;
}

base::BytesPtr BodyPool::TakeEmpty(std::size_t capacity) {
    if (capacity > kMaxKept) {
        auto b = std::make_shared<base::Bytes>();
        b->reserve(capacity);
        return b;
    }
    LocalList* local = Local();
    Node* node = local ? local->Pop() : nullptr;
    if (!node) node = new Node;
    node->bytes.clear();
    node->bytes.reserve(capacity);
    return base::BytesPtr(&node->bytes, KeepArray{}, NodeAllocator<Node>(node));
}

}  // namespace PModule
