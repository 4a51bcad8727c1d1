/*
 * Declares a scrolling view that owns its help file and holds the loaded topic in `topic_`. The
 * last element of `history_` is the topic on show, and each visit stores its own scroll position
 * and text cursor next to the topic's number.
 */
#pragma once

#include <deque>
#include <memory>

#include "tui/help/help_file.h"
#include "tui/lists/scroller.h"

namespace tui {

// Shows help topics and follows their links. The scroller's `delta` is a text cursor here, which the view keeps in
// sight.
class THelpViewer : public TScroller {
public:
    static constexpr std::size_t kMaxHistory = 200;

    THelpViewer(const core::TRect& bounds, TScrollBar* horizontalBar, TScrollBar* verticalBar,
                std::unique_ptr<THelpFile> file, HelpId context);

    // Reads the back of the deque, so `history_` must hold at least one visit whenever this is
    // called: `back()` on an empty deque is undefined.
    HelpId Context() const { return history_.back().context; }
    void SwitchToTopic(HelpId context);
    void GoBack();

    void ChangeBounds(const core::TRect& bounds) override;
    void Draw() override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

private:
    struct Visit {
        HelpId context;
        core::TPoint topLeft;
        core::TPoint cursor;
    };

    void ShowVisit();
    void FitTopic();
    void KeepCursorInSight();
    const CrossRef* SelectedLink() const;
    void MoveToLink(bool forwards);
    void FollowLink();
    void ShowOtherTopic(HelpId context);
    bool HandleKey(Key key);
    bool HandleCommand(CommandId command);
    void HandleClick(TEvent& event);

    std::unique_ptr<THelpFile> file_;
    std::unique_ptr<THelpTopic> topic_;
    core::TPoint topLeft_;
    std::deque<Visit> history_;
};

}  // namespace tui
