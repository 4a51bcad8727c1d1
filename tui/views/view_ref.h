#pragma once

#include <concepts>
#include <memory>

namespace tui {

class TView;

// A pointer to a view that becomes null when the view is closed or destroyed: "the calculator, if it is open".
template <class View = TView>
class ViewRef {
public:
    ViewRef() = default;
    ViewRef(std::nullptr_t) {}
    template <std::derived_from<View> Derived>
    ViewRef(Derived* view) : view_(view) {
        if (view) life_ = view->Life();
    }

    View* Get() const { return life_.expired() ? nullptr : view_; }
    operator View*() const { return Get(); }
    View* operator->() const { return Get(); }

private:
    View* view_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace tui
