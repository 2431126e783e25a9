#pragma once

#include <memory>
#include <vector>

// A list of model elements that owns each element in an allocation of its
// own. The Visualise page, the Context window and the dialogs hold the address
// of the graph, curve or filter they work on while other elements are added,
// removed or moved, so an element never moves in memory: an append stores a
// copy of the value handed in, a move exchanges places in the list only, and
// only removing the element or clearing the list destroys it. Copying the list
// copies every element (the copy's addresses are its own).
template <typename T> class VisualizeList
{
    using Items = std::vector<std::unique_ptr<T>>;

public:
    template <typename Base, typename Value> class Iterator
    {
    public:
        explicit Iterator(Base base) : m_base(base) {}
        Value& operator*() const { return **m_base; }
        Value* operator->() const { return m_base->get(); }
        Iterator& operator++()
        {
            ++m_base;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_base != other.m_base; }
        bool operator==(const Iterator& other) const { return m_base == other.m_base; }

    private:
        Base m_base;
    };
    using iterator = Iterator<typename Items::iterator, T>;
    using const_iterator = Iterator<typename Items::const_iterator, const T>;

    VisualizeList() = default;
    VisualizeList(const VisualizeList& other) { copyFrom(other); }
    VisualizeList& operator=(const VisualizeList& other)
    {
        if (this != &other) {
            m_items.clear();
            copyFrom(other);
        }
        return *this;
    }
    VisualizeList(VisualizeList&&) noexcept = default;
    VisualizeList& operator=(VisualizeList&&) noexcept = default;

    int size() const { return int(m_items.size()); }
    int count() const { return size(); }
    bool isEmpty() const { return m_items.empty(); }

    // Stores a copy of `value` at the end and returns its address.
    T* append(const T& value)
    {
        m_items.push_back(std::make_unique<T>(value));
        return m_items.back().get();
    }
    // The element at `index`, or null outside 0 to count - 1.
    T* value(int index) const
    {
        return index >= 0 && index < size() ? m_items[size_t(index)].get() : nullptr;
    }
    // The list index of the element at that address, or -1.
    int indexOf(const T* element) const
    {
        for (int i = 0; i < size(); ++i)
            if (m_items[size_t(i)].get() == element)
                return i;
        return -1;
    }
    T& operator[](int index) { return *m_items[size_t(index)]; }
    const T& operator[](int index) const { return *m_items[size_t(index)]; }
    const T& at(int index) const { return *m_items[size_t(index)]; }
    T& first() { return *m_items.front(); }
    T& last() { return *m_items.back(); }

    // Destroys the element at `index`; nothing outside the list.
    void removeAt(int index)
    {
        if (index >= 0 && index < size())
            m_items.erase(m_items.begin() + index);
    }
    // Exchanges the places of two elements; their addresses stay valid.
    void swapItemsAt(int i, int j) { std::swap(m_items[size_t(i)], m_items[size_t(j)]); }
    void clear() { m_items.clear(); }

    iterator begin() { return iterator(m_items.begin()); }
    iterator end() { return iterator(m_items.end()); }
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    void copyFrom(const VisualizeList& other)
    {
        m_items.reserve(other.m_items.size());
        for (const std::unique_ptr<T>& item : other.m_items)
            m_items.push_back(std::make_unique<T>(*item));
    }

    Items m_items;
};
