/*
 * Builds, runs and reads back a dialog of fourteen lists from which the user puts a format
 * together. Two tables give the layout, the limits of the drive's kind shape the contents, and the
 * lists start at the values passed in. Lists of numbers hold them as text, while the others stand
 * for their positions. PositionOf on the way in and the loop at the end on the way out must
 * therefore agree on the numbered mark set by ContentsOf.
 */
#include "disktools/format/user_type_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "core/text/numbers.h"
#include "disktools/format/drive_kind.h"
#include "resources/disktools/format.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/label.h"
#include "tui/dialogs/static_text.h"
#include "tui/lists/list_box.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/views/scroll_bar.h"

namespace disktools {

using namespace core;
using namespace tui;

namespace {

constexpr TRect kBounds{3, 0, 75, 23};
constexpr int kListTop = 3;
constexpr int kListRows = 5;
constexpr std::string_view kBootLoader = "Remedia-K";

// A framed area of the dialog. The bounds are its inside, and the title goes on the row above
// them.
struct Group {
    TextId title;
    TRect bounds;
};
constexpr std::array<Group, 4> kGroups{{
    {Text::FormatUserDrives, {2, 2, 34, 9}},
    {Text::FormatUserSystem, {36, 2, 70, 9}},
    {Text::FormatUserShape, {2, 11, 34, 18}},
    {Text::FormatUserOrder, {36, 11, 70, 18}},
}};

struct ListPlace {
    UserList list;
    TextId caption;
    int left;
    int top;
    int width;  // without the scroll bar
};
// Each UserList value needs a row here: without one its pointer in lists would stay null, and the
// reading loop follows them all. The order of the rows is the order of insertion, and the first
// row gets the focus. The lower lists begin at row 12, which leaves row 11 for their captions.
constexpr std::array<ListPlace, kUserListCount> kPlaces{{
    {UserList::KindA, Text::FormatUserKindA, 3, kListTop, 13},
    {UserList::KindB, Text::FormatUserKindB, 19, kListTop, 13},
    {UserList::BootLoader, Text::FormatUserLoader, 37, kListTop, 11},
    {UserList::RootEntries, Text::FormatUserRoot, 51, kListTop, 7},
    {UserList::ClusterSize, Text::FormatUserCluster, 61, kListTop, 7},
    {UserList::Cylinders, Text::FormatUserCylinders, 3, kListTop + 9, 6},
    {UserList::Heads, Text::FormatUserHeads, 11, kListTop + 9, 6},
    {UserList::SectorsPerTrack, Text::FormatUserSectors, 19, kListTop + 9, 6},
    {UserList::FirstCylinder, Text::FormatUserFirst, 37, kListTop + 9, 5},
    {UserList::Interleave, Text::FormatUserInterleave, 44, kListTop + 9, 5},
    {UserList::StartSkew, Text::FormatUserSkew, 51, kListTop + 9, 5},
    {UserList::HeadSkew, Text::FormatUserHeadSkew, 58, kListTop + 9, 5},
    {UserList::CylinderSkew, Text::FormatUserCylinderSkew, 65, kListTop + 9, 4},
    {UserList::BytesPerSector, Text::FormatUserBytes, 27, kListTop + 9, 6},
}};

std::vector<std::string> Numbers(std::initializer_list<int> numbers) {
    std::vector<std::string> items;
    for (const int number : numbers) items.push_back(IntToStr(number));
    return items;
}

std::vector<std::string> Range(int first, int last) {
    std::vector<std::string> items;
    for (int number = first; number <= last; ++number) items.push_back(IntToStr(number));
    return items;
}

struct ListContents {
    std::vector<std::string> items;
    int fallback;   // the position chosen when the value is not set or not listed
    bool numbered;  // the items are the numbers themselves, not positions
};

ListContents ContentsOf(UserList list, const DriveKindInfo& limits) {
    const int highest = limits.highestCylinder;
    const int most = limits.mostSectorsPerTrack;
    switch (list) {
        case UserList::KindA:
        case UserList::KindB: {
            // Position 0 is the kept kind, and the kinds follow by number from 1 to M288, so a
            // position is also the number of a DriveKind. Sorting the names or leaving one out
            // would break that.
            std::vector<std::string> names{GetString(Text::FormatKeptKind)};
            for (int kind = 1; kind <= static_cast<int>(DriveKind::M288); ++kind)
                names.emplace_back(KindInfo(static_cast<DriveKind>(kind)).name);
            return {std::move(names), 0, false};
        }
        case UserList::BootLoader: return {{std::string(kBootLoader)}, 0, false};
        case UserList::RootEntries: return {Numbers({16, 32, 64, 128, 256, 512}), 1, true};
        case UserList::ClusterSize: return {Numbers({1, 2, 4, 8}), 1, true};
        // The fallback is a position, and this list begins at 1, so it means the number one
        // higher: with a highest cylinder of 83, position 79 is the item 80.
        case UserList::Cylinders: return {Range(1, highest), highest - 4, true};
        case UserList::Heads: return {Numbers({1, 2}), 1, true};
        case UserList::SectorsPerTrack: return {Range(1, most), most - 1, true};
        // A list that offers 0 needs its fallback at that 0: PositionOf takes the value 0 for
        // unset, so a chosen 0 finds its way back only through the fallback.
        case UserList::FirstCylinder: return {Range(0, highest - 1), 0, true};
        case UserList::Interleave: return {Numbers({1, 2}), 0, true};
        case UserList::StartSkew:
        case UserList::HeadSkew:
        case UserList::CylinderSkew: return {Range(0, most - 1), 0, true};
        case UserList::BytesPerSector: return {Numbers({128, 256, 512, 1024}), 2, true};
    }
    return {};
}

int NumberOf(const std::string& item) { return static_cast<int>(ParseInt(item).value_or(0)); }

// Turns a stored value into the position to focus. Among the root entries, 128 gives position 3,
// while 100 is not listed and gives the fallback 1, the item 32.
int PositionOf(const ListContents& contents, int value) {
    if (!contents.numbered) return value > 0 && value < std::ssize(contents.items) ? value : contents.fallback;
    for (std::size_t index = 0; index < contents.items.size(); ++index) {
        if (value != 0 && NumberOf(contents.items[index]) == value) return static_cast<int>(index);
    }
    return contents.fallback;
}

}  // namespace

bool RunUserTypeDialog(char letter, DriveKind kind, UserValues& values) {
    // A letter without a diskette drive gets the widest limits; the formatter refuses it all the same.
    const DriveKindInfo& limits = KindInfo(kind == DriveKind::None ? DriveKind::M288 : kind);
    auto dialog = std::make_unique<TDialog>(kBounds, GetString(Text::FormatUserTitle) + letter + ':');
    dialog->options.Set(kCentered);
    dialog->helpCtx = Help::Formatting;
    for (const Group& group : kGroups) {
        auto frame = std::make_unique<TStaticText>(group.bounds, std::string());
        frame->options.Set(Option::Framed);
        dialog->Insert(std::move(frame));
        // For the first group, whose bounds begin at 2, 2, the title starts at column 3 of row 1,
        // with a blank on either side of the text.
        const std::string title = ' ' + GetString(group.title) + ' ';
        const int left = group.bounds.a.x + 1;
        dialog->Insert(std::make_unique<TStaticText>(
            TRect{left, group.bounds.a.y - 1, left + static_cast<int>(title.size()), group.bounds.a.y}, title));
    }
    // Plain pointers, indexed by UserList and not by the order of kPlaces. They hold because the
    // dialog owns the lists and lives until this function returns.
    std::array<TListBox*, kUserListCount> lists{};
    std::array<ListContents, kUserListCount> contents;
    TListBox* first = nullptr;
    for (const ListPlace& place : kPlaces) {
        const auto index = static_cast<std::size_t>(place.list);
        contents[index] = ContentsOf(place.list, limits);
        const TRect bounds{place.left, place.top, place.left + place.width, place.top + kListRows};
        auto* bar =
            dialog->Insert(std::make_unique<TScrollBar>(TRect{bounds.b.x, bounds.a.y, bounds.b.x + 1, bounds.b.y}));
        auto list = std::make_unique<TListBox>(bounds, 1, bar);
        list->NewList(contents[index].items, PositionOf(contents[index], values[place.list]));
        lists[index] = dialog->Insert(std::move(list));
        if (!first) first = lists[index];
        dialog->Insert(
            std::make_unique<TLabel>(TRect{place.left - 1, place.top - 1, place.left + place.width + 1, place.top},
                                     GetString(place.caption), lists[index]));
    }
    dialog->Insert(std::make_unique<TButton>(TRect{16, 19, 28, 21}, GetString(Text::Ok), Cmd::Ok,
                                             ButtonFlags{ButtonFlag::Default}));
    dialog->Insert(std::make_unique<TButton>(TRect{30, 19, 42, 21}, GetString(Text::Cancel), Cmd::Cancel));
    dialog->Insert(std::make_unique<TButton>(TRect{44, 19, 56, 21}, GetString(Text::Help), Cmd::Help));
    first->Select();
    TDialog& shown = *dialog;
    // The dialog is passed by reference and stays owned here, since its lists are read afterwards.
    // Without an application nothing is shown and the answer is false, yet the values still take
    // the lists' starting choices.
    const bool chosen = Application() && Application()->ExecDialog(shown) == Cmd::Ok;
    // The lists are read back whichever way the dialog ended, so that it opens again as it was left.
    for (std::size_t index = 0; index < kUserListCount; ++index) {
        // In a numbered list the position is turned into its item, so position 3 of the root
        // entries is stored as 128; in the others it is stored as it is.
        const int focused = lists[index]->focused;
        values.values[index] =
            contents[index].numbered ? NumberOf(contents[index].items[static_cast<std::size_t>(focused)]) : focused;
    }
    return chosen;
}

}  // namespace disktools
