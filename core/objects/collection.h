#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/objects/object.h"
#include "core/streams/stream.h"

namespace core {

// How a collection reads and writes one item. A plain record does it itself, by `Item(TStream&)` and `Store`.
template <class Item>
struct ItemForm {
    static Item GetItem(TStream& stream) { return Item(stream); }
    static void PutItem(TStream& stream, const Item& item) { item.Store(stream); }
};

template <>
struct ItemForm<std::string> {
    static std::string GetItem(TStream& stream) { return stream.ReadStr(); }
    static void PutItem(TStream& stream, const std::string& item) { stream.WriteStr(item); }
};

template <class T>
struct ItemForm<std::unique_ptr<T>> {
    static std::unique_ptr<T> GetItem(TStream& stream) { return stream.Get<T>(); }
    static void PutItem(TStream& stream, const std::unique_ptr<T>& item) { stream.Put(item.get()); }
};

// An ordered list that owns its items and can be stored; a list that is never stored is simply a `std::vector`.
//
// Stored form: the count, the limit and the growth step, 32 bits each, then the items in the given form.
// An operation that fails (a bad index, a full collection with no growth step) returns false and changes nothing.
template <class Item, class Form = ItemForm<Item>>
class TCollection : public TObject {
public:
    static constexpr int kDefaultDelta = 10;

    TCollection() = default;
    TCollection(int limit, int delta) : limit_(limit), delta_(delta) {}

    explicit TCollection(TStream& stream) {
        const int count = stream.Read<std::int32_t>();
        limit_ = stream.Read<std::int32_t>();
        delta_ = stream.Read<std::int32_t>();
        if (count < 0 || count > limit_ || delta_ < 0) stream.Reject();
        while (stream.Ok() && Count() < count) items_.push_back(Form::GetItem(stream));
        if (!stream.Ok()) items_.clear();
    }

    void Store(TStream& stream) const override {
        stream.Write<std::int32_t>(Count());
        stream.Write<std::int32_t>(Limit());
        stream.Write<std::int32_t>(delta_);
        for (const Item& item : items_) Form::PutItem(stream, item);
    }

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    int Limit() const { return std::max(limit_, Count()); }
    void SetLimit(int limit) { limit_ = std::max(limit, Count()); }

    // The item, or an empty one (null, "") for a bad index.
    const Item& At(int index) const {
        static const Item none{};
        return Holds(index) ? items_[index] : none;
    }

    // The vector itself, for loops and the standard algorithms. What is added through it ignores the limit.
    std::vector<Item>& Items() { return items_; }
    const std::vector<Item>& Items() const { return items_; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // The index of the first item that passes the test, or -1.
    int FirstThat(auto test) const {
        const auto found = std::find_if(begin(), end(), test);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }

    // The same for the last such item.
    int LastThat(auto test) const {
        for (int index = Count() - 1; index >= 0; --index) {
            if (test(items_[index])) return index;
        }
        return -1;
    }

    virtual bool Insert(Item item) { return AtInsert(Count(), std::move(item)); }

    bool AtInsert(int index, Item item) {
        if (index < 0 || index > Count() || !MakeRoom()) return false;
        items_.insert(begin() + index, std::move(item));
        return true;
    }

    bool AtPut(int index, Item item) {
        if (!Holds(index)) return false;
        items_[index] = std::move(item);
        return true;
    }

    // Like `AtPut`, but first fills the collection with empty items up to the index.
    bool AtReplace(int index, Item item) {
        if (index >= Limit() && delta_ == 0) return false;
        while (Count() <= index && MakeRoom()) items_.emplace_back();
        return AtPut(index, std::move(item));
    }

    // Takes the item out and hands it over; an empty one for a bad index.
    Item AtDelete(int index) {
        if (!Holds(index)) return Item{};
        Item item = std::move(items_[index]);
        items_.erase(begin() + index);
        return item;
    }

    bool AtFree(int index) {
        if (!Holds(index)) return false;
        items_.erase(begin() + index);
        return true;
    }

    void FreeAll() { items_.clear(); }

    // Removes the empty items: the nulls, or the empty strings.
    void Pack() { std::erase(items_, Item{}); }

private:
    bool Holds(int index) const { return index >= 0 && index < Count(); }

    bool MakeRoom() {
        if (Count() >= limit_) {
            limit_ = static_cast<int>(std::min<std::int64_t>(std::int64_t{Count()} + delta_, INT32_MAX));
        }
        return Count() < limit_;
    }

    std::vector<Item> items_;
    int limit_ = 0;
    int delta_ = kDefaultDelta;
};

// A collection kept in ascending order by `Less`, which may also compare an item with a key of another type.
// Its stored form ends with the `duplicates` byte. To fill one with many items, add them to `Items` and `Sort` once.
template <class Item, class Less = std::less<>, class Form = ItemForm<Item>>
class TSortedCollection : public TCollection<Item, Form> {
    using Base = TCollection<Item, Form>;

public:
    struct SearchResult {
        bool found;
        int index;  // of the first equal item, or where one would go
    };

    TSortedCollection() = default;
    TSortedCollection(int limit, int delta) : Base(limit, delta) {}
    // The items keep their stored order, for a stored record may name one by its index.
    explicit TSortedCollection(TStream& stream) : Base(stream), duplicates(stream.Read<bool>()) {}

    void Store(TStream& stream) const override {
        Base::Store(stream);
        stream.Write(duplicates);
    }

    SearchResult Search(const auto& key) const {
        const auto place = std::lower_bound(this->begin(), this->end(), key, Less{});
        return {place != this->end() && !Less{}(key, *place), static_cast<int>(place - this->begin())};
    }

    // An item equal to one that is held goes before it, or is refused if there may be no duplicates.
    bool Insert(Item item) override {
        const auto [found, index] = Search(item);
        return (duplicates || !found) && this->AtInsert(index, std::move(item));
    }

    void Sort() { std::stable_sort(this->begin(), this->end(), Less{}); }

    bool duplicates = false;
};

}  // namespace core
