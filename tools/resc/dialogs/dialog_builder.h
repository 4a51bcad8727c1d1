#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/resc/dialogs/record.h"
#include "tools/resc/source/caption.h"
#include "tools/resc/stored_view.h"

namespace resc {

// A view in a dialog. It is stored as its view fields, `head`, the index of its peer if it has one, and `tail`.
struct Subview {
    Location where;
    int type = 0;
    ViewFields fields;
    std::string name;
    std::string className;  // Set when the code may find the view by its name.
    std::string caption;    // Set when the view answers to a hot key.
    Bytes head;
    std::string peer;
    Bytes tail;
    std::vector<std::string> sketch;  // Its rows, for a drawing in plain text.
};

// Takes the placed controls of one dialog, checks them against each other, and makes its stored form and its record.
class DialogBuilder {
public:
    DialogBuilder(const Location& where, int width, int height);

    Record& Data() { return record_; }

    // Later views lie in front, and later in the order of the Tab key.
    void Add(Subview view);
    void AddSpace(const Location& where, const std::string& name, const Box& box);
    void ClaimHotKey(const Location& where, const std::string& caption) { hotKeys_.Claim(where, caption); }
    void ClaimDefault(const Location& where);
    void Focus(const std::string& name) { focused_ = name; }

    // The views that `add` adds may overlap those of other layers.
    void InLayer(const std::function<void()>& add);

    // The number by which the stored dialog knows a view.
    int IndexOf(const Location& where, const std::string& name) const;

    // The dialog's own fields, without their frame.
    Bytes Stored(const std::string& title, int helpCtx) const;
    std::string Sketch(const std::string& title) const;

private:
    struct Area {
        Location where;
        std::string name;
        Box box;
        int layer;
    };

    void Occupy(const Location& where, const std::string& name, const Box& box);
    int IndexAt(std::size_t position) const { return static_cast<int>(views_.size() - position); }
    int CurrentIndex() const;

    Location where_;
    Box extent_;
    std::vector<Subview> views_;
    std::vector<Area> areas_;
    int layer_ = 0;  // Layer 0 is always shown.
    int layerCount_ = 0;
    HotKeys hotKeys_;
    bool hasDefault_ = false;
    std::string focused_;
    Record record_;
};

}  // namespace resc
