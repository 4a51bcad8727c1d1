#include "tui/program/system_error.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/screen/screen.h"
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

enum ButtonIndex : std::size_t { kCancel, kRetry, kIgnore };
constexpr ErrorAction kActions[] = {ErrorAction::Fail, ErrorAction::Retry, ErrorAction::Ignore};

constexpr TPoint kSize{40, 6};
constexpr TPoint kShadow{2, 1};
constexpr int kMessageLine = 2;
constexpr int kButtonLine = 4;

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
} texts;

std::string WithDrive(std::string message, char drive) {
    const std::size_t sign = message.find('%');
    if (sign == std::string::npos) return message;
    if (drive < 'A' || drive > 'Z') return message.substr(0, std::max<std::size_t>(sign, 1) - 1);
    return message.replace(sign, 2, {drive, ':'});
}

class ErrorBox {
public:
    ErrorBox(std::string message, bool canIgnore)
        : message_(std::move(message)), columns_(canIgnore ? std::vector{3, 15, 27} : std::vector{8, 23}) {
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
            case Key::Left: selected_ = (selected_ + count - 1) % count; return false;
            case Key::Right: selected_ = (selected_ + 1) % count; return false;
            case Key::Space:
            case Key::Enter: return true;
            case Key::Esc: selected_ = kCancel; return true;
            default: break;
        }
        for (std::size_t button = 0; button < count; ++button) {
            const Key hotKey = GetAltCode(HotKeyChar(texts.buttons[button]));
            if (hotKey == Key::None || host::ScanOf(hotKey) != host::ScanOf(key)) continue;
            selected_ = button;
            return true;
        }
        return false;
    }

    bool MouseChooses(const TEvent& event) {
        if (!event.Is(kMouseEvents)) return false;
        const std::optional<std::size_t> button = ButtonAt(event.where - corner_);
        selected_ = button.value_or(selected_);
        if (event.what == EventKind::MouseDown) pressed_ = button;
        return event.what == EventKind::MouseUp && button && button == pressed_;
    }

    std::optional<std::size_t> ButtonAt(TPoint at) const {
        for (std::size_t button = 0; button < columns_.size(); ++button) {
            const int left = columns_[button];
            if (at.y == kButtonLine && at.x >= left && at.x < left + CStrLen(texts.buttons[button])) return button;
        }
        return std::nullopt;
    }

    TDrawBuffer Line(int y) const {
        const Attr attr = look_.box.normal;
        const bool top = y == 0;
        const bool edge = top || y == kSize.y - 1;
        TDrawBuffer line;
        line.MoveChar(0, edge ? kDouble.horizontal : ' ', attr, kSize.x);
        if (top) line.MoveStr((kSize.x - CStrLen(texts.title)) / 2, " " + texts.title + " ", attr);
        if (y == kMessageLine) line.MoveStr((kSize.x - static_cast<int>(message_.size())) / 2, message_, attr);
        for (std::size_t button = 0; y == kButtonLine && button < columns_.size(); ++button) {
            line.MoveCStr(columns_[button], texts.buttons[button], button == selected_ ? look_.selected : look_.box);
        }
        line[0].ch = !edge ? kDouble.vertical : top ? kDouble.topLeft : kDouble.bottomLeft;
        line[kSize.x - 1].ch = !edge ? kDouble.vertical : top ? kDouble.topRight : kDouble.bottomRight;
        return line;
    }

    void Draw() const {
        for (int y = 0; y < kSize.y; ++y) {
            TDrawBuffer line = Line(y);
            for (int x = 0; x < kSize.x; ++x) {
                if (Cell* cell = CellAt(TPoint{x, y} + kShadow)) cell->attr = kShadowAttr;
                if (Cell* cell = CellAt({x, y})) *cell = line[x];
            }
        }
    }

    Cell* CellAt(TPoint at) const {
        at += corner_;
        if (!TRect(0, 0, ScreenWidth(), ScreenHeight()).Contains(at)) return nullptr;
        return &ScreenRow(at.y)[static_cast<std::size_t>(at.x)];
    }

    const std::string message_;
    const std::vector<int> columns_;
    const Look look_ = GetScreenMode() == ScreenMode::Mono ? kMonoLook : kColorLook;
    const TPoint corner_{(ScreenWidth() - kSize.x) / 2, (ScreenHeight() - kSize.y) / 2};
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
        texts.buttons[button] = GetString(Text::SystemErrorCancel + button);
    }
    DeviceErrors().sysErrorFunc = SystemError;
}

ErrorAction SystemError(DeviceError error, char drive) {
    const auto kind =
        static_cast<std::size_t>(error > DeviceError::SharingViolation ? DeviceError::GeneralFailure : error);
    return ErrorBox(WithDrive(texts.messages[kind], drive), kErrorKinds[kind].canIgnore).Run();
}

}  // namespace tui
