#pragma once
// An owning list of model items with value (deep-copy) semantics.
// Items live on the heap so a reference returned by Add() stays valid while more items are added.

#include <memory>
#include <stdexcept>
#include <vector>

namespace nfe {

template <class T>
class TOwnedCollection {
public:
    TOwnedCollection() = default;
    TOwnedCollection(const TOwnedCollection& o) { Assign(o); }
    TOwnedCollection& operator=(const TOwnedCollection& o)
    {
        if (this != &o)
            Assign(o);
        return *this;
    }
    TOwnedCollection(TOwnedCollection&&) noexcept = default;
    TOwnedCollection& operator=(TOwnedCollection&&) noexcept = default;

    T& Add()
    {
        // Default-initialised: every member of the model's items has its initialiser, so the
        // large item is not filled with zeros first.
        items_.push_back(std::unique_ptr<T>(new T));
        return *items_.back();
    }
    // Room for n items, for a reader that knows how many it adds.
    void Reserve(int n) { items_.reserve(static_cast<std::size_t>(n < 0 ? 0 : n)); }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    void Clear() { items_.clear(); }
    void Delete(int i) { items_.erase(items_.begin() + checked(i)); }
    T& Items(int i) { return *items_[checked(i)]; }
    const T& Items(int i) const { return *items_[checked(i)]; }
    T& operator[](int i) { return Items(i); }
    const T& operator[](int i) const { return Items(i); }
    // Writing an item copies the given one into the existing slot.
    void SetItem(int i, const T& v) { *items_[checked(i)] = v; }

    // Clears and appends a copy of every item of the source, in order.
    void Assign(const TOwnedCollection& o)
    {
        std::vector<std::unique_ptr<T>> copy;
        copy.reserve(o.items_.size());
        for (const auto& p : o.items_)
            copy.push_back(std::make_unique<T>(*p));
        items_ = std::move(copy);
    }

    template <class It>
    struct Iter {
        It it;
        auto& operator*() const { return **it; }
        Iter& operator++()
        {
            ++it;
            return *this;
        }
        bool operator!=(const Iter& o) const { return it != o.it; }
    };
    auto begin() { return Iter<typename std::vector<std::unique_ptr<T>>::iterator>{items_.begin()}; }
    auto end() { return Iter<typename std::vector<std::unique_ptr<T>>::iterator>{items_.end()}; }
    auto begin() const { return Iter<typename std::vector<std::unique_ptr<T>>::const_iterator>{items_.begin()}; }
    auto end() const { return Iter<typename std::vector<std::unique_ptr<T>>::const_iterator>{items_.end()}; }

private:
    std::size_t checked(int i) const
    {
        if (i < 0 || static_cast<std::size_t>(i) >= items_.size())
            throw std::out_of_range("Índice de lista fora dos limites");
        return static_cast<std::size_t>(i);
    }
    std::vector<std::unique_ptr<T>> items_;
};

} // namespace nfe
