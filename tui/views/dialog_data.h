#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tui {

// The value of a list box.
struct ListData {
    std::vector<std::string> items;
    int selection = 0;

    bool operator==(const ListData&) const = default;
};

// The values of a dialog's controls in the order of their insertion: a text for an input line, a number for a cluster
// (the chosen button, or one bit for each box), a list for a list box. `GetData` adds a view's values at the end, and
// `SetData` takes them from the front.
class DialogData {
public:
    using Value = std::variant<std::string, std::int64_t, ListData>;

    void AddText(std::string text) { values_.emplace_back(std::move(text)); }
    void AddNumber(std::int64_t number) { values_.emplace_back(number); }
    void AddList(ListData list) { values_.emplace_back(std::move(list)); }

    // A value that is missing or of another kind reads as empty, and the data then no longer `Matched`.
    std::string TakeText() { return Take<std::string>(); }
    std::int64_t TakeNumber() { return Take<std::int64_t>(); }
    ListData TakeList() { return Take<ListData>(); }

    // True when exactly the values that are here have been taken, each as what it is.
    bool Matched() const { return !mismatch_ && next_ == values_.size(); }

    void Rewind() {
        next_ = 0;
        mismatch_ = false;
    }

    const std::vector<Value>& Values() const { return values_; }

private:
    template <class T>
    T Take() {
        const T* value = next_ < values_.size() ? std::get_if<T>(&values_[next_++]) : nullptr;
        mismatch_ |= value == nullptr;
        return value ? *value : T{};
    }

    std::vector<Value> values_;
    std::size_t next_ = 0;
    bool mismatch_ = false;
};

}  // namespace tui
