#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "tui/views/view_ref.h"

namespace tui {

// What a command or broadcast carries, and what its handler answers: nothing, a number, a text, a view, or an object of
// any other type. Asking for the wrong kind gives 0, the empty text or null.
//
//     Message(panel, EventKind::Command, Cmd::ChangeDir, path);        // event.info.Text()
//     Message(panel, EventKind::Command, Cmd::GetNames, &names);       // event.info.Get<Names>(), to fill it in
//     PutCommand(Cmd::Dropped, EventInfo::Of(Drop{files, where}));     // event.info.Get<Drop>(), a copy of its own
class EventInfo {
public:
    EventInfo() = default;
    EventInfo(std::nullptr_t) {}
    template <std::integral Integer>
    EventInfo(Integer number) : value_(static_cast<std::int64_t>(number)) {}
    EventInfo(std::string text) : value_(std::move(text)) {}
    EventInfo(std::string_view text) : value_(std::string(text)) {}
    EventInfo(const char* text) : value_(std::string(text)) {}

    // A view is held by a reference that clears itself. Any other object must outlive the event.
    template <class T>
    requires std::is_class_v<T> EventInfo(T* object) {
        if (!object) return;
        if constexpr (std::is_base_of_v<TView, T>) {
            value_.emplace<ViewRef<>>(object);
        } else {
            value_.emplace<std::any>(object);
        }
    }

    template <class T>
    static EventInfo Of(T object) {
        EventInfo info;
        info.value_.emplace<std::any>(std::move(object));
        return info;
    }

    // A view that has been closed meanwhile still counts as something.
    bool Empty() const { return std::holds_alternative<std::monostate>(value_); }
    explicit operator bool() const { return !Empty(); }

    std::int64_t Number() const {
        const auto* number = std::get_if<std::int64_t>(&value_);
        return number ? *number : 0;
    }

    std::string Text() const {
        const auto* text = std::get_if<std::string>(&value_);
        return text ? *text : std::string();
    }

    template <class T = TView>
    T* View() const {
        const auto* view = std::get_if<ViewRef<>>(&value_);
        if constexpr (std::same_as<T, TView>) {
            return view ? view->Get() : nullptr;
        } else {
            return view ? dynamic_cast<T*>(view->Get()) : nullptr;
        }
    }

    // The object of exactly this type; `Get<const T>` also finds one that was passed as constant. An object passed by
    // `Of` ends with the information, so use it before clearing the event.
    template <class T>
    T* Get() {
        using Plain = std::remove_const_t<T>;
        auto* object = std::get_if<std::any>(&value_);
        if (auto* pointer = std::any_cast<T*>(object)) return *pointer;
        if (auto* pointer = std::any_cast<Plain*>(object)) return *pointer;
        if constexpr (std::is_copy_constructible_v<Plain>) return std::any_cast<Plain>(object);
        return nullptr;
    }

    template <class T>
    const T* Get() const {
        return const_cast<EventInfo*>(this)->Get<const T>();
    }

private:
    std::variant<std::monostate, std::int64_t, std::string, ViewRef<>, std::any> value_;
};

}  // namespace tui
