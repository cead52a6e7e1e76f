#include "net/socket/BodyPool.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace PModule {

namespace {

constexpr std::size_t kBatch = 64;
constexpr std::size_t kSharedMax = 1024;  // arrays (and blocks) kept between threads

// One free list shared between threads, moved in batches.
template <class T>
struct SharedList {
    std::mutex mu;
    std::vector<T*> items;
    // Moves up to kBatch items into `into`.
    void TakeBatch(std::vector<T*>& into) {
        std::lock_guard lock(mu);
        const std::size_t n = std::min(kBatch, items.size());
        into.insert(into.end(), items.end() - static_cast<std::ptrdiff_t>(n), items.end());
        items.resize(items.size() - n);
    }
    // Keeps what fits and gives back the rest for deletion.
    void GiveBatch(std::vector<T*>& from) {
        std::lock_guard lock(mu);
        while (!from.empty() && items.size() < kSharedMax) {
            items.push_back(from.back());
            from.pop_back();
        }
    }
};

// Set once a thread's caches are gone (at its exit); what that thread lets go afterwards is
// simply freed. Constant-initialised, so it is never destroyed itself.
thread_local bool t_cachesGone = false;

// A thread's cache in front of a shared list.
template <class T>
struct LocalList {
    SharedList<T>& shared;
    std::vector<T*> items;
    explicit LocalList(SharedList<T>& s) : shared(s) { items.reserve(2 * kBatch); }
    ~LocalList() {
        t_cachesGone = true;
        shared.GiveBatch(items);
        for (T* p : items) Destroy(p);
    }
    T* Pop() {
        if (items.empty()) shared.TakeBatch(items);
        if (items.empty()) return nullptr;
        T* p = items.back();
        items.pop_back();
        return p;
    }
    void Push(T* p) {
        items.push_back(p);
        if (items.size() >= 2 * kBatch) {
            std::vector<T*> half(items.end() - static_cast<std::ptrdiff_t>(kBatch), items.end());
            items.resize(items.size() - kBatch);
            shared.GiveBatch(half);
            for (T* q : half) Destroy(q);
        }
    }
    static void Destroy(T* p);
};

// The shared pointer's bookkeeping block, kept in the same way as the arrays.
struct alignas(std::max_align_t) Block {
    unsigned char bytes[64];
};

template <>
void LocalList<base::Bytes>::Destroy(base::Bytes* p) {
    delete p;
}
template <>
void LocalList<Block>::Destroy(Block* p) {
    delete p;
}

SharedList<base::Bytes>& SharedArrays() {
    static auto* list = new SharedList<base::Bytes>;  // outlives every thread's cache
    return *list;
}
SharedList<Block>& SharedBlocks() {
    static auto* list = new SharedList<Block>;
    return *list;
}
LocalList<base::Bytes>* Arrays() {
    if (t_cachesGone) return nullptr;
    thread_local LocalList<base::Bytes> list(SharedArrays());
    return &list;
}
LocalList<Block>* Blocks() {
    if (t_cachesGone) return nullptr;
    thread_local LocalList<Block> list(SharedBlocks());
    return &list;
}

template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n * sizeof(T) <= sizeof(Block) && alignof(T) <= alignof(Block)) {
            auto* blocks = Blocks();
            if (Block* b = blocks ? blocks->Pop() : nullptr) return reinterpret_cast<T*>(b);
            return reinterpret_cast<T*>(new Block);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) > sizeof(Block) || alignof(T) > alignof(Block))
            ::operator delete(p);
        else if (auto* blocks = Blocks())
            blocks->Push(reinterpret_cast<Block*>(p));
        else
            delete reinterpret_cast<Block*>(p);
    }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const {
        return true;
    }
};

struct GiveBack {
    void operator()(base::Bytes* b) const {
        auto* arrays = b->capacity() <= BodyPool::kMaxKept ? Arrays() : nullptr;
        if (arrays)
            arrays->Push(b);
        else
            delete b;
    }
};

}  // namespace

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
    auto* arrays = Arrays();
    base::Bytes* b = arrays ? arrays->Pop() : nullptr;
    if (!b) b = new base::Bytes;
    b->clear();
    b->reserve(capacity);
    return base::BytesPtr(b, GiveBack{}, BlockAllocator<base::Bytes>{});
}

}  // namespace PModule
