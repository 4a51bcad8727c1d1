/*
 * Keeps the quick directories in the panel settings and runs the menu that edits them. A slot with
 * an empty path is free and gets no menu line, so a line's place differs from its slot, and the
 * item's command carries the slot instead. The editing functions change the settings in place and
 * return the changed slot, or nothing when the user gave up. Their callers then announce the
 * change, and the open menu is rebuilt around that slot.
 */
#include "panels/quick/quick_dirs.h"

#include <algorithm>
#include <utility>

#include "app/settings/panel_settings.h"
#include "core/files/directories.h"
#include "core/files/name_column.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "resources/app/commands.h"
#include "resources/panels/quick_dirs.h"
#include "tui/events/keyboard.h"
#include "tui/menus/menu_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;
using app::kQuickDirCount;

constexpr int kPathWidth = 40;
constexpr CommandId kTakePanelDir = Cmd::Yes;

using QuickDirDialog = DialogFor<Dlg::AddQuickDirData>;

struct SlotAndPath {
    int slot;
    std::string path;
};

// A reference into the settings themselves, so an assignment takes effect at once. The slot must
// be from 0 to kQuickDirCount - 1.
std::string& Slot(int slot) { return app::GetPanelSettings().quickDirs[static_cast<std::size_t>(slot)]; }

void SettingsChanged() { SendCommand(Application(), Cmd::SettingsChanged); }

// The first slot from `from` on, in that direction, that is set or free as wanted.
std::optional<int> FindSlot(int from, int step, bool set) {
    // Both ends are tested because the step may go either way. A start outside the range, such as
    // -1 when slot 0 is moved up, finds nothing.
    for (int slot = from; slot >= 0 && slot < kQuickDirCount; slot += step) {
        if (Slot(slot).empty() != set) return slot;
    }
    return std::nullopt;
}

// Asks until the number is one of a slot that is free, is the offered one, or may be replaced.
std::optional<SlotAndPath> AskForQuickDir(QuickDirDialog dialog, int offered, bool askAgainOnNo) {
    // Lives across the rounds of the loop, so after an error the dialog comes back with what the
    // user typed.
    Dlg::AddQuickDirData data{.number = IntToStr(offered + 1), .path = Slot(offered)};
    for (;;) {
        const CommandId answer = ExecResource(dialog, data);
        if (answer == kTakePanelDir) {
            data.path = GetActiveDir();
            continue;
        }
        // A blank path counts as cancelling, since storing it would free the slot.
        if (answer != Cmd::Ok || TrimCopy(data.path).empty()) return std::nullopt;

        const int slot = StrToInt(data.number) - 1;
        if (slot < 0 || slot >= kQuickDirCount) {
            ShowError(Text::BadQuickDirNumber);
        } else if (slot == offered || Slot(slot).empty() ||
                   Confirm(Text::ReplaceQuickDir, slot + 1, FitName(Slot(slot), kPathWidth))) {
            return SlotAndPath{slot, TrimCopy(data.path)};
        } else if (!askAgainOnNo) {
            // Refusing to replace a directory ends an edit, while an addition asks for another
            // number.
            return std::nullopt;
        }
    }
}

// These give the slot that was changed.
std::optional<int> AddQuickDir() {
    const std::optional<int> free = FindSlot(0, +1, false);
    if (!free) {
        ShowError(Text::QuickDirsFull);
        return std::nullopt;
    }
    const auto entered = AskForQuickDir(Dlg::AddQuickDir, *free, true);
    if (!entered) return std::nullopt;
    Slot(entered->slot) = entered->path;
    return entered->slot;
}

std::optional<int> EditQuickDir(int slot) {
    const auto entered = AskForQuickDir(Dlg::EditQuickDir, slot, false);
    if (!entered) return std::nullopt;
    // Cleared first: when the number was kept, both lines mean the same slot, and the other order
    // would wipe the new path. When it was changed, this frees the old slot.
    Slot(slot).clear();
    Slot(entered->slot) = entered->path;
    return entered->slot;
}

std::optional<int> DeleteQuickDir(int slot) {
    if (!Confirm(Text::ConfirmDeleteQuickDir, FitName(Slot(slot), kPathWidth))) return std::nullopt;
    Slot(slot).clear();
    return slot;
}

std::optional<int> MoveQuickDir(int slot, int step) {
    // Free slots are skipped: with slots 0 and 3 set, moving 3 up swaps it with 0.
    std::optional<int> other = FindSlot(slot + step, step, true);
    // With no set slot above, the directory goes to the first slot: if 3 is the lowest one set,
    // its path moves to 0 and 3 becomes free. There is no such step downwards.
    if (!other && step < 0 && slot > 0) other = 0;
    if (other) std::swap(Slot(slot), Slot(*other));
    return other;
}

// It opens on the first set slot from `wanted` on, else on the last.
TMenu BuildMenu(int wanted) {
    TMenu menu;
    for (int slot = 0; slot < kQuickDirCount; ++slot) {
        if (Slot(slot).empty()) continue;
        AddQuickDirItem(menu, slot, "~%c~ ", kPathWidth);
        if (slot < wanted) ++menu.defaultItem;
    }
    menu.defaultItem = std::min(menu.defaultItem, menu.Count() - 1);
    return menu;
}

// The menu, with the keys that edit it.
class TQuickDirMenu : public TMenuBox {
public:
    explicit TQuickDirMenu(TMenu& items) : TMenuBox(TRect(), items) {
        options.Set(kCentered);
        helpCtx = Help::QuickDirs;
    }

    void GetEvent(TEvent& event) override {
        TMenuBox::GetEvent(event);
        const int step = StepOf(event);
        const bool edits = event.IsCommand(Cmd::AddQuickDir) || event.IsCommand(Cmd::EditQuickDir) ||
                           event.IsCommand(Cmd::DeleteQuickDir);
        if (step == 0 && !edits) return;

        // The event is emptied as it is read, so the menu does not act on the same key or command
        // as well.
        const std::optional<int> changed = Change(std::exchange(event, {}).command, step);
        if (!changed) return;
        Rebuild(*changed);
        SettingsChanged();
        // With the last directory gone there is nothing to choose, so an Esc is handed to the menu
        // in place of the event.
        if (menu->Count() == 0) event = TEvent::OfKey(Key::Esc);
    }

private:
    static int StepOf(const TEvent& event) {
        if (!ShiftHeld()) return 0;
        // Gives +1 for Down, -1 for Up and 0 for anything else.
        return event.IsKey(Key::Down) - event.IsKey(Key::Up);
    }

    std::optional<int> Change(CommandId command, int step) const {
        // Comes before the look at the current item, because adding needs none.
        if (command == Cmd::AddQuickDir) return AddQuickDir();
        const std::optional<int> slot = CurrentItem() ? QuickDirSlotOf(CurrentItem()->command) : std::nullopt;
        if (!slot) return std::nullopt;
        if (step != 0) return MoveQuickDir(*slot, step);
        return command == Cmd::EditQuickDir ? EditQuickDir(*slot) : DeleteQuickDir(*slot);
    }

    void Rebuild(int slot) {
        *menu = BuildMenu(slot);
        // The old index may point at another line, or past the end, once the items have changed.
        current = menu->defaultItem;
        SizeToItems();
        DrawView();
    }
};

}  // namespace

std::optional<int> QuickDirSlotOf(CommandId command) {
    if (command < Cmd::FirstQuickDir || command > Cmd::LastQuickDir) return std::nullopt;
    return command - Cmd::FirstQuickDir;
}

const std::string& QuickDir(int slot) { return Slot(slot); }

void SetQuickDir(int slot, std::string_view path) {
    Slot(slot) = path;
    SettingsChanged();
}

void AddQuickDirItem(TMenu& menu, int slot, std::string_view digitFormat, int pathWidth) {
    // Slot 0 gives '1' and slot 8 gives '9'; a single digit has no room for more.
    const char digit = static_cast<char>('1' + slot);
    // The command is the slot's offset from the first one, which QuickDirSlotOf turns back.
    menu.NewItem(FormatStr(digitFormat, {digit}) + FormatNameColumnAlt(Slot(slot), pathWidth),
                 std::string("Alt-") + digit, GetAltCode(digit), Cmd::FirstQuickDir + slot);
}

void QuickDirsMenu() {
    if (!FindSlot(0, +1, true)) {
        // The menu opens only if a first directory was really entered.
        if (!Confirm(Text::NoQuickDirs) || !AddQuickDir()) return;
        SettingsChanged();
    }

    TMenu menu = BuildMenu(0);
    TQuickDirMenu box(menu);
    const CommandId choice = Desktop()->ExecView(box);
    // Leaving the menu without a choice gives a command outside the range, and nothing is sent.
    if (QuickDirSlotOf(choice)) SendCommand(Desktop(), choice);
}

}  // namespace panels
