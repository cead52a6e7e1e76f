#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace PModule {

// A double-ended queue in a ring of slots, one of which always stays empty: empty when front
// and rear meet, full when the rear is one slot behind the front. A full ring grows from C to
// 2C + 1 slots; the elements up to the rear keep their slots and the ones after it move up by
// C + 1, so the order from front to rear is kept also when the elements wrap around the end.
// "None" is a default-constructed T.
template <class T>
class CircularDeque {
public:
    // Room for k elements.
    explicit CircularDeque(std::size_t k) : capacity(k + 1), items(k + 1) {}

    bool IsEmpty() const { return front == rear; }
    bool IsFull() const { return front == (rear + 1) % capacity; }
    std::size_t Count() const { return (rear + capacity - front) % capacity; }
    std::size_t Capacity() const { return capacity; }

    void InsertFront(T v) {
        if (IsFull()) IncreaseCapacity();
        front = (front + capacity - 1) % capacity;
        items[front] = std::move(v);
    }
    void InsertRear(T v) {
        if (IsFull()) IncreaseCapacity();
        items[rear] = std::move(v);
        rear = (rear + 1) % capacity;
    }
    bool DeleteFront() {
        if (IsEmpty()) return false;
        items[front] = T{};
        front = (front + 1) % capacity;
        return true;
    }
    bool DeleteRear() {
        if (IsEmpty()) return false;
        rear = (rear + capacity - 1) % capacity;
        items[rear] = T{};
        return true;
    }
    T GetFront() const { return IsEmpty() ? T{} : items[front]; }
    T GetRear() const { return IsEmpty() ? T{} : items[(rear + capacity - 1) % capacity]; }
    T PopFront() {
        T v = GetFront();
        DeleteFront();
        return v;
    }
    T PopRear() {
        T v = GetRear();
        DeleteRear();
        return v;
    }
    // The element at position i from the front; none outside the elements.
    T GetByIndex(std::size_t i) const { return i < Count() ? items[(front + i) % capacity] : T{}; }
    // The slot that holds position i (for tests of the layout).
    std::size_t SlotOf(std::size_t i) const { return (front + i) % capacity; }
    std::size_t Front() const { return front; }
    std::size_t Rear() const { return rear; }
    void Clear() {
        items.assign(capacity, T{});
        front = rear = 0;
    }

private:
    void IncreaseCapacity() {
        const std::size_t c = capacity;
        std::vector<T> grown(2 * c + 1);
        for (std::size_t s = 0; s < c; ++s) grown[s <= rear ? s : s + c + 1] = std::move(items[s]);
        if (rear < front) front += c + 1;
        items = std::move(grown);
        capacity = 2 * c + 1;
    }

    std::size_t capacity;
    std::vector<T> items;
    std::size_t front = 0;
    std::size_t rear = 0;
};

}  // namespace PModule
