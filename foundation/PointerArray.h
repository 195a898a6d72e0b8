#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

// The array of untyped element pointers with a cursor on which ObjectStore
// and SortedCollection are built, over the index type each uses. It only
// holds the pointers: which elements are owned and how they are destroyed is
// for the class above.
//
// The cursor may lie outside 0..count-1: the navigation operations leave it
// there and return null, and operations at such a cursor return null or do
// nothing. An insertion that finds the array full grows it to
// capacity * 13 / 10 slots. Not thread-safe.
template <class Index> class PointerArray {
public:
    PointerArray(const PointerArray&) = delete;
    PointerArray& operator=(const PointerArray&) = delete;

    // Cursor moves: first sets it to 0, last to count - 1, next and prev
    // step by one; each returns the element there or null.
    void* first() { return at(0); }
    void* next() { return at(m_current + 1); }
    void* prev() { return at(m_current - 1); }
    void* last() { return at(m_count - 1); }
    void* current() const { return peek(m_current); }
    // Sets the cursor to index and returns the element there, or null.
    void* at(Index index) {
        m_current = index;
        return current();
    }
    // The element at index or null; the cursor stays.
    void* peek(Index index) const { return inRange(index) ? m_items[index] : nullptr; }
    // Takes the element at the cursor out of the array without destroying
    // it and closes the gap; null when the cursor is out of range.
    void* detach() {
        if (!inRange(m_current)) return nullptr;
        void* item = m_items[m_current];
        std::memmove(m_items + m_current, m_items + m_current + 1,
                     sizeof(void*) * static_cast<size_t>(m_count - m_current - 1));
        --m_count;
        return item;
    }

    Index count() const { return m_count; }
    Index capacity() const { return m_capacity; }
    Index currentIndex() const { return m_current; }
    void setCurrentIndex(Index index) { m_current = index; }

protected:
    explicit PointerArray(Index initialCapacity)
        : m_items(allocate(initialCapacity)), m_capacity(initialCapacity) {}
    ~PointerArray() { std::free(m_items); }

    bool inRange(Index index) const { return index >= 0 && index < m_count; }
    // Stores item at index (0..count), moving later elements up. The cursor
    // is left alone.
    void insertAt(Index index, void* item) {
        if (m_count == m_capacity) grow();
        std::memmove(m_items + index + 1, m_items + index,
                     sizeof(void*) * static_cast<size_t>(m_count - index));
        m_items[index] = item;
        ++m_count;
    }
    // Forgets every element without destroying any; the capacity stays.
    void forgetAll() { m_count = 0; }
    // Forgets the first `n` elements (0 < n <= count) in one move.
    void forgetFirst(Index n) {
        std::memmove(m_items, m_items + n, sizeof(void*) * static_cast<size_t>(m_count - n));
        m_count -= n;
    }

private:
    static void** allocate(Index slots) {
        return static_cast<void**>(std::malloc(sizeof(void*) * static_cast<size_t>(slots)));
    }

    void grow() {
        // Computed wide, so that a huge 32-bit array cannot overflow, and
        // always at least one slot more.
        constexpr Index kMost = std::numeric_limits<Index>::max();
        if (m_capacity == kMost) std::abort(); // As fatal as exhausted memory.
        int64_t wanted = static_cast<int64_t>(m_capacity) * 13 / 10;
        if (wanted <= m_capacity) wanted = static_cast<int64_t>(m_capacity) + 1;
        auto capacity = wanted > kMost ? kMost : static_cast<Index>(wanted);
        void** items = allocate(capacity);
        std::memcpy(items, m_items, sizeof(void*) * static_cast<size_t>(m_count));
        std::free(m_items);
        m_items = items;
        m_capacity = capacity;
    }

    Index m_current = 0;
    Index m_count = 0;
    void** m_items;
    Index m_capacity;
};
