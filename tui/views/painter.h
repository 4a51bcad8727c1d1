#pragma once

#include <span>

#include "tui/views/group.h"

namespace tui {

// Carries a run of a view's cells up through its owners to the screen, cutting away what lies outside an owner or
// behind another view, and darkening what lies in a shadow.
class Painter {
public:
    static void Write(const TView& view, int x, int y, std::span<const Cell> cells);
    // Whether any cell of the line would reach the screen.
    static bool LineShows(const TView& view, int y);

private:
    // The columns from `left` up to `right` of line `y`, where the first of the cells belongs in column `base`.
    struct Run {
        int y;
        int left;
        int right;
        int base;
        bool shaded = false;

        bool Empty() const { return left >= right; }
        Run Within(int from, int to) const;
    };

    explicit Painter(std::span<const Cell> cells) : cells_(cells) {}

    void Start(const TView& view, const Run& run);
    void EnterOwner(const TView& view, Run run);
    void PassSiblings(const TView& view, std::size_t sibling, Run run);
    void Arrive(TGroup& group, const Run& run);

    std::span<const Cell> cells_;  // none when only testing
    bool reachedScreen_ = false;
};

}  // namespace tui
