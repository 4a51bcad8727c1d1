/*
 * Answers device errors with a box that works without the view system: `ErrorBox` writes cells
 * into the screen buffer, runs its own input loop and puts the screen back when destroyed.
 * `SystemError` picks the message and buttons from a table, or turns to `ShowDamage` when a
 * general failure comes from a damaged disk image. `ShowImageDamage` and `ShowDirectoryDamage`
 * reach the same box where there is nothing to retry. `LoadKeyNames` must run first, since the box
 * reads its words from the shared `texts`.
 */
#include "tui/program/system_error.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/screen/screen.h"
#include "core/text/letter_case.h"
#include "host/files/drives.h"
#include "host/text/names.h"
#include "resources/tui/system_error.h"
#include "tui/events/keyboard.h"
#include "tui/events/mouse.h"
#include "tui/events/wake_up.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"
#include "tui/views/draw_buffer.h"
#include "tui/views/glyphs.h"

namespace tui {

using namespace core;
using glyph::kDouble;

namespace {

struct ErrorKind {
    TextId text;
    bool canIgnore = false;
};

// In the order of `DeviceError`.
constexpr ErrorKind kErrorKinds[] = {
    {Text::DeviceWriteProtected},  {Text::DeviceRefuses},          {Text::DeviceNotReady},
    {Text::DeviceRefuses},         {Text::DeviceDataError, true},  {Text::DeviceRefuses},
    {Text::DeviceSeekError, true}, {Text::DeviceUnknownMedia},     {Text::DeviceSectorNotFound, true},
    {Text::DeviceOutOfPaper},      {Text::DeviceWriteFault, true}, {Text::DeviceReadFault, true},
    {Text::DeviceFailure},         {Text::DeviceBadFat},           {Text::DeviceAccessError},
    {Text::DeviceInsertDiskette},  {Text::DeviceSharingViolation},
};

// One index serves `kActions`, `texts.buttons` and `columns_`, so their orders must agree. A box
// with fewer buttons drops them from the end.
enum ButtonIndex : std::size_t { kCancel, kRetry, kIgnore };
// The buttons a box offers: a message about what cannot be retried has Cancel alone.
enum class Choices : std::uint8_t { Cancel, CancelRetry, All };
constexpr ErrorAction kActions[] = {ErrorAction::Fail, ErrorAction::Retry, ErrorAction::Ignore};

// The box of one line of message; more lines make it taller, and a long one wider.
constexpr TPoint kSize{40, 6};
constexpr TPoint kShadow{2, 1};
constexpr int kMessageLine = 2;
constexpr int kButtonLine = 4;
constexpr int kMargin = 2;

// In the order of `host::DiskDamage`, from `Layout` on.
constexpr TextId kDamageTexts[] = {
    Text::DamageLayout,    Text::DamageChainOffDisk,     Text::DamageChainBroken,   Text::DamageChainShared,
    Text::DamageChainLoop, Text::DamageDirectoryOffDisk, Text::DamageDirectoryLoop, Text::DamageFileOffDisk,
};

struct Look {
    ColorPair box;
    ColorPair selected;
};
constexpr Look kColorLook{{0x4F, 0x4E}, {0x0F, 0x0E}};
constexpr Look kMonoLook{{0x70, 0x70}, {0x07, 0x0F}};

struct Texts {
    std::string title;
    std::array<std::string, std::size(kErrorKinds)> messages;
    std::array<std::string, std::size(kActions)> buttons;
    std::string damagedImage;
    std::string unreadableImage;
    std::array<std::string, std::size(kDamageTexts)> damages;
    std::string mendImage;
} texts;

// Takes capital letters only. An image without damage gives no value either, so `ShowDamage` can
// subtract 1 from the kind without wrapping.
std::optional<host::ImageDamage> DamageOf(char drive) {
    if (drive < 'A' || drive > 'Z') return std::nullopt;
    const std::shared_ptr<host::Volume> volume = host::TheDrives().VolumeOf(drive);
    if (!volume) return std::nullopt;
    std::optional<host::ImageDamage> damage = volume->Damage();
    if (damage && damage->damage == host::DiskDamage::None) return std::nullopt;
    return damage;
}

std::string WithDrive(std::string message, char drive) {
    const std::size_t sign = message.find('%');
    if (sign == std::string::npos) return message;
    // Without a drive the text ends before the sign and the character ahead of it: with the sign
    // at 10, 9 characters stay. The `max` keeps a sign at 0 from wrapping below zero.
    if (drive < 'A' || drive > 'Z') return message.substr(0, std::max<std::size_t>(sign, 1) - 1);
    return message.replace(sign, 2, {drive, ':'});
}

// The lines of a host path that has more columns than the screen can show, broken after a "/" where one is near.
std::vector<std::string> Wrapped(std::string_view path) {
    // A screen of 80 columns leaves 74 for the path. The width is at least 1, because 0 would take
    // nothing and loop for ever.
    const auto width = static_cast<std::size_t>(std::max(1, ScreenWidth() - 2 * kMargin - kShadow.x));
    std::vector<std::string> lines;
    do {
        std::size_t take = std::min(width, path.size());
        if (take < path.size()) {
            // The slash stays at the end of its line: the last one at index 60 gives a line of 61
            // characters. One at index 0 is passed over, as it would fill a line by itself; with
            // no other the path is cut at the full width.
            const std::size_t slash = path.substr(0, take).rfind('/');
            if (slash != std::string_view::npos && slash > 0) take = slash + 1;
        }
        lines.emplace_back(path.substr(0, take));
        path.remove_prefix(take);
    } while (!path.empty());
    return lines;
}

// Modal for as long as it lives. It is run as a temporary, so the old screen is back before the
// caller of the function gets the answer.
class ErrorBox {
public:
    ErrorBox(std::vector<std::string> message, Choices choices)
        : message_(std::move(message)),
          size_(Size(message_)),
          columns_(Columns(choices, size_)),
          corner_{(ScreenWidth() - size_.x) / 2, (ScreenHeight() - size_.y) / 2} {
        // This box has one button, and the default of `kRetry` would point past it, so that Enter
        // gave an answer not on offer.
        if (choices == Choices::Cancel) selected_ = kCancel;
        SetCursorShape(CursorShape::Hidden);
    }

    ~ErrorBox() {
        std::copy(savedCells_.begin(), savedCells_.end(), ScreenBuffer().begin());
        SetCursorShape(savedCursor_.shape);
    }

    ErrorAction Run() {
        for (;;) {
            Draw();
            TEvent event;
            GetMouseEvent(event);
            if (event.Empty()) GetKeyEvent(event);
            if (event.Empty()) SleepUntilInput();
            if (event.what == EventKind::KeyDown ? KeyChooses(event.keyCode) : MouseChooses(event))
                return kActions[selected_];
        }
    }

private:
    bool KeyChooses(Key key) {
        const std::size_t count = columns_.size();
        switch (key) {
            // Adding `count` first keeps the unsigned value from going below zero: from 0 of 3 it
            // gives (0 + 3 - 1) % 3 = 2.
            case Key::Left: selected_ = (selected_ + count - 1) % count; return false;
            case Key::Right: selected_ = (selected_ + 1) % count; return false;
            case Key::Space:
            case Key::Enter: return true;
            case Key::Esc: selected_ = kCancel; return true;
            default: break;
        }
        for (std::size_t button = 0; button < count; ++button) {
            const Key hotKey = GetAltCode(HotKeyChar(texts.buttons[button]));
            // Scan codes are compared, so the letter works with or without Alt. Buttons that are
            // not in this box have no column and are not tried.
            if (hotKey == Key::None || host::ScanOf(hotKey) != host::ScanOf(key)) continue;
            selected_ = button;
            return true;
        }
        return false;
    }

    bool MouseChooses(const TEvent& event) {
        if (!event.Is(kMouseEvents)) return false;
        const std::optional<std::size_t> button = ButtonAt(event.where - corner_);
        // The selection follows the pointer over the buttons and stays put elsewhere.
        selected_ = button.value_or(selected_);
        if (event.what == EventKind::MouseDown) pressed_ = button;
        // A click counts when it is pressed and released on the same button; a press outside
        // clears `pressed_`, so sliding onto a button afterwards chooses nothing.
        return event.what == EventKind::MouseUp && button && button == pressed_;
    }

    std::optional<std::size_t> ButtonAt(TPoint at) const {
        for (std::size_t button = 0; button < columns_.size(); ++button) {
            const int left = columns_[button];
            if (at.y == ButtonLine() && at.x >= left && at.x < left + CStrLen(texts.buttons[button])) return button;
        }
        return std::nullopt;
    }

    static TPoint Size(const std::vector<std::string>& message) {
        int widest = 0;
        for (const std::string& line : message) widest = std::max(widest, static_cast<int>(line.size()));
        // A widest line of 50 gives 54 columns, and 3 lines give 8 rows.
        return {std::max(kSize.x, widest + 2 * kMargin), kSize.y + static_cast<int>(message.size()) - 1};
    }

    // The buttons' columns in a box of the least width, moved to the middle of a wider one.
    static std::vector<int> Columns(Choices choices, TPoint size) {
        std::vector<int> columns;
        switch (choices) {
            case Choices::All: columns = {3, 15, 27}; break;
            case Choices::CancelRetry: columns = {8, 23}; break;
            case Choices::Cancel: columns = {(kSize.x - CStrLen(texts.buttons[kCancel])) / 2}; break;
        }
        // In a box 54 wide the buttons move by 7, so Cancel and Retry stand at 15 and 30.
        for (int& column : columns) column += (size.x - kSize.x) / 2;
        return columns;
    }

    // Counted from the bottom, 2 rows up from the height: row 4 of 6, row 6 of 8.
    int ButtonLine() const { return size_.y - (kSize.y - kButtonLine); }

    TDrawBuffer Line(int y) const {
        const Attr attr = look_.box.normal;
        const bool top = y == 0;
        const bool edge = top || y == size_.y - 1;
        TDrawBuffer line;
        line.MoveChar(0, edge ? kDouble.horizontal : ' ', attr, size_.x);
        if (top) line.MoveStr((size_.x - CStrLen(texts.title)) / 2, " " + texts.title + " ", attr);
        const int row = y - kMessageLine;
        if (row >= 0 && row < static_cast<int>(message_.size())) {
            const std::string& text = message_[static_cast<std::size_t>(row)];
            line.MoveStr((size_.x - static_cast<int>(text.size())) / 2, text, attr);
        }
        for (std::size_t button = 0; y == ButtonLine() && button < columns_.size(); ++button) {
            line.MoveCStr(columns_[button], texts.buttons[button], button == selected_ ? look_.selected : look_.box);
        }
        line[0].ch = !edge ? kDouble.vertical : top ? kDouble.topLeft : kDouble.bottomLeft;
        line[size_.x - 1].ch = !edge ? kDouble.vertical : top ? kDouble.topRight : kDouble.bottomRight;
        return line;
    }

    void Draw() const {
        for (int y = 0; y < size_.y; ++y) {
            TDrawBuffer line = Line(y);
            for (int x = 0; x < size_.x; ++x) {
                // Shades the cell 2 right and 1 down, which the next row of the box then covers
                // where they overlap. Rows must go from top to bottom, or the shadow would lie on
                // the box. Only the attribute changes, so the characters beneath still show.
                if (Cell* cell = CellAt(TPoint{x, y} + kShadow)) cell->attr = kShadowAttr;
                if (Cell* cell = CellAt({x, y})) *cell = line[x];
            }
        }
    }

    Cell* CellAt(TPoint at) const {
        at += corner_;
        // Off the screen there is no cell, so a box or shadow that reaches over the edge is
        // clipped.
        if (!TRect(0, 0, ScreenWidth(), ScreenHeight()).Contains(at)) return nullptr;
        return &ScreenRow(at.y)[static_cast<std::size_t>(at.x)];
    }

    // The order of these members is the order of their initialisation: `size_` is made from
    // `message_`, and `columns_` and `corner_` from `size_`.
    const std::vector<std::string> message_;
    const TPoint size_;
    const std::vector<int> columns_;
    const Look look_ = GetScreenMode() == ScreenMode::Mono ? kMonoLook : kColorLook;
    const TPoint corner_;
    const std::vector<Cell> savedCells_{ScreenBuffer().begin(), ScreenBuffer().end()};
    const host::Cursor savedCursor_ = GetCursor();
    std::size_t selected_ = kRetry;
    std::optional<std::size_t> pressed_;
};

}  // namespace

void LoadKeyNames() {
    SetAltLetters(GetString(Text::AltLetters));
    texts.title = GetString(Text::SystemErrorTitle);
    for (std::size_t kind = 0; kind < texts.messages.size(); ++kind)
        texts.messages[kind] = GetString(kErrorKinds[kind].text);
    for (std::size_t button = 0; button < texts.buttons.size(); ++button) {
        // Relies on the three texts having successive ids in the order of `ButtonIndex`.
        texts.buttons[button] = GetString(Text::SystemErrorCancel + button);
    }
    texts.damagedImage = GetString(Text::DamagedImage);
    texts.unreadableImage = GetString(Text::UnreadableImage);
    for (std::size_t damage = 0; damage < texts.damages.size(); ++damage) {
        texts.damages[damage] = GetString(kDamageTexts[damage]);
    }
    texts.mendImage = GetString(Text::MendImage);
    // Installed last, so that the box has its texts before an error can call it up through here.
    DeviceErrors().sysErrorFunc = SystemError;
}

namespace {

// The image by its name, which may be longer than the screen is wide and is never cut. What is no FAT12 or FAT16
// disk at all has nothing to mend.
ErrorAction ShowDamage(const host::ImageDamage& damage, char drive, Choices choices) {
    const bool unreadable = damage.damage == host::DiskDamage::Layout;
    std::vector<std::string> message{WithDrive(unreadable ? texts.unreadableImage : texts.damagedImage, drive)};
    std::string shown = host::ToProgramNames(damage.image);
    // Turned before wrapping, since `Wrapped` breaks at `/` only.
    std::replace(shown.begin(), shown.end(), '\\', '/');
    for (std::string& line : Wrapped(shown)) message.push_back(std::move(line));
    // The table starts at `Layout`, the first kind after `None`, hence the 1.
    message.push_back(texts.damages[static_cast<std::size_t>(damage.damage) - 1]);
    if (!unreadable) message.push_back(texts.mendImage);
    return ErrorBox(std::move(message), choices).Run();
}

}  // namespace

ErrorAction SystemError(DeviceError error, char drive) {
    // Errors beyond the table share the text of a general failure, which keeps the index within
    // it. The test below looks at `error` itself, so such an error does not lead to a search for
    // image damage.
    const auto kind =
        static_cast<std::size_t>(error > DeviceError::SharingViolation ? DeviceError::GeneralFailure : error);
    if (error == DeviceError::GeneralFailure) {
        if (const std::optional<host::ImageDamage> damage = DamageOf(drive)) {
            return ShowDamage(*damage, drive, Choices::CancelRetry);
        }
    }
    const Choices choices = kErrorKinds[kind].canIgnore ? Choices::All : Choices::CancelRetry;
    return ErrorBox({WithDrive(texts.messages[kind], drive)}, choices).Run();
}

bool ShowDirectoryDamage(std::string_view directory) {
    if (directory.size() < 2 || directory[1] != ':') return false;
    // Reading it again names the damage that stops this directory, not one met earlier elsewhere on the image.
    const auto place = host::TheDrives().Resolve(directory);
    // The listing itself is dropped; only its error counts, or that of the path when it does not
    // resolve.
    const host::DosError error =
        place ? place->volume->List(place->path, host::ListDetail::Names).Error() : place.Error();
    // The box shows only for a general failure, and `UpCase` is needed because `DamageOf` refuses
    // small letters.
    return error == host::DosError::GeneralFailure && ShowImageDamage(UpCase(directory.front()));
}

bool ShowImageDamage(char drive) {
    const std::optional<host::ImageDamage> damage = DamageOf(drive);
    if (!damage) return false;
    // Nothing here would be tried again, so the box offers no Retry.
    static_cast<void>(ShowDamage(*damage, drive, Choices::Cancel));
    return true;
}

}  // namespace tui
