#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tui/lists/list_box.h"

namespace tui {

// The search of `WithTypeAhead`.
class TypeAhead {
public:
    using KeyOf = std::function<std::string(int item)>;

    // Takes a typed key that the list has left; true when it is used up.
    bool HandleKey(TListViewer& list, host::Key key, const KeyOf& keyOf);
    void Reset(TListViewer& list) { list.cursorIndent = searchPos_ = 0; }
    bool Searching() const { return searchPos_ > 0; }

private:
    bool Find(TListViewer& list, std::string_view prefix, const KeyOf& keyOf);

    int searchPos_ = 0;
};

// Makes any list one in which typing goes to the first item that begins so, in either case:
// `WithTypeAhead<TListBoxOf<Entry>>`. Backspace takes a character back, and "." skips to the focused item's dot.
template <std::derived_from<TListViewer> List>
class WithTypeAhead : public List {
public:
    template <class... Args>
    explicit WithTypeAhead(Args&&... args) : List(std::forward<Args>(args)...) {
        this->ShowCursor();
    }

    // The text by which an item is found.
    virtual std::string GetKey(int item) const { return this->GetText(item); }

    void FocusItem(int item) override {
        search_.Reset(*this);
        List::FocusItem(item);
    }

    void HandleEvent(TEvent& event) override {
        // In the middle of a search a blank is one more character.
        const bool typedBlank = event.IsKey(Key::Space) && search_.Searching();
        if (!typedBlank) List::HandleEvent(event);
        if (event.what != EventKind::KeyDown) return;
        if (search_.HandleKey(*this, event.keyCode, [this](int item) { return GetKey(item); })) this->ClearEvent(event);
    }

private:
    TypeAhead search_;
};

// A list of texts, which its filler sorts, with that search.
class TSortedListBox : public WithTypeAhead<TListBox> {
public:
    TSortedListBox(const core::TRect& bounds, int columns, TScrollBar* scrollBar)
        : WithTypeAhead(bounds, columns, scrollBar) {}
    explicit TSortedListBox(core::TStream& stream) : WithTypeAhead(stream) {}
};

}  // namespace tui
