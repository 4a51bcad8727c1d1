#pragma once

#include "tui/menus/menu_view.h"

namespace tui {

// One visit of the user to a menu bar or box, from its opening to the choice. Each open submenu has a run of its own.
class MenuRun {
public:
    explicit MenuRun(TMenuView& view);
    MenuRun(const MenuRun&) = delete;
    MenuRun& operator=(const MenuRun&) = delete;
    ~MenuRun();

    CommandId Run();

private:
    enum class Action { Stay, Choose, Leave };

    Action Handle(TEvent& event);
    Action MouseDown(const TEvent& event);
    Action MouseUp(const TEvent& event);
    Action MouseHeld(const TEvent& event);
    Action KeyDown(TEvent& event);
    Action Letter(Key key);
    Action SecondTime(bool& seen, TEvent& event);

    void TrackMouse(core::TPoint where);
    bool OnParentTitle(core::TPoint where) const;
    bool InOuterMenu(core::TPoint where) const;

    bool IsNamed(int item) const;
    int FindNamed(int from, int step) const;
    void Move(int step, bool wrap);
    void Repeat(int step);
    void MovePage(int step);
    CommandId Choose(const TEvent& event);
    CommandId OpenSubMenu(TMenu& subMenu, const TEvent& event);

    TMenuView& view_;
    MenuRun* const outer_;  // the run that was innermost before
    MenuRun& root_;
    CommandId result_ = kNoCommand;
    bool autoOpen_ = false;      // a bar opens the submenu of whichever title is current
    bool mouseWasOver_ = false;  // since the button went down
    bool repeating_ = false;     // the key or button that moved the choice is still held
    bool scrolled_ = false;      // the last mouse event was on the frame
    bool altTapSeen_ = false;
    bool menuCommandSeen_ = false;
    bool passedOn_ = false;  // the mouse event that opens a submenu goes on to it
    bool openedBy_ = false;  // the first event is the one that opened this submenu
};

}  // namespace tui
