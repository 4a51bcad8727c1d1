#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/objects/geometry.h"
#include "host/flags.h"
#include "tui/resources/ids.h"
#include "tui/text/format.h"

// Boxes that tell the user something or ask a question. In their texts a CR begins a new line, and character 3 at the
// start of a line centres it. Names go in as arguments, never as a part of the format. Esc ends every box with
// `Cmd::Cancel`, so test for the answer that lets the work go on.

namespace tui {

// Chooses the title.
enum class BoxKind : std::uint8_t { Warning, Error, Information, Confirmation, Question, About };

// From left to right; the first one has the focus.
enum class BoxButton : std::uint8_t {
    Yes = 0x01,         // Cmd::Yes
    Ok = 0x02,          // Cmd::Ok
    No = 0x04,          // Cmd::No
    Keep = 0x08,        // Cmd::Ok
    Append = 0x10,      // Cmd::Ok
    YesAfterNo = 0x20,  // Cmd::Yes, for a question to which Enter should say no
    All = 0x40,         // Cmd::Ok
    Cancel = 0x80,      // Cmd::Cancel
};
using BoxButtons = host::Flags<BoxButton>;

struct BoxStyle {
    BoxKind kind;
    BoxButtons buttons;
};

inline constexpr BoxButtons kOkCancel{BoxButton::Ok, BoxButton::Cancel};
inline constexpr BoxButtons kYesNo{BoxButton::Yes, BoxButton::No};
inline constexpr BoxButtons kYesNoCancel = kYesNo | BoxButton::Cancel;
inline constexpr BoxButtons kYesNoAllCancel = kYesNoCancel | BoxButton::All;
inline constexpr BoxButtons kNoYesAllCancel{BoxButton::No, BoxButton::YesAfterNo, BoxButton::All, BoxButton::Cancel};
inline constexpr BoxButtons kYesAppendCancel{BoxButton::Yes, BoxButton::Append, BoxButton::Cancel};

inline constexpr BoxStyle kWarningBox{BoxKind::Warning, BoxButton::Ok};
inline constexpr BoxStyle kErrorBox{BoxKind::Error, BoxButton::Ok};
inline constexpr BoxStyle kInformationBox{BoxKind::Information, BoxButton::Ok};
inline constexpr BoxStyle kConfirmationBox{BoxKind::Confirmation, kYesNo};

// Each gives the command of the button that was pressed. Before there is a desktop the text goes to standard output
// instead, and the answer is `Cmd::Ok`.
CommandId MessageBoxStr(std::string_view format, FormatArgs args, BoxStyle style);
CommandId MessageBoxId(TextId format, FormatArgs args, BoxStyle style);
// Two texts, one below the other; each line of the first ends with a CR.
CommandId MessageBoxTitled(std::string_view format1, std::string_view format2, FormatArgs args1, FormatArgs args2,
                           BoxStyle style);
CommandId MessageBoxRect(const core::TRect& bounds, std::string_view format, FormatArgs args, BoxStyle style);

// The short forms: `if (Confirm(Text::EraseFile, name))`, `ShowError(Text::NoSuchDrive, letter)`.
bool Confirm(TextId format, FormatArgs args);
template <class... Args>
bool Confirm(TextId format, const Args&... args) {
    return Confirm(format, FormatArgs{args...});
}

template <class... Args>
void ShowError(TextId format, const Args&... args) {
    MessageBoxId(format, {args...}, kErrorBox);
}

template <class... Args>
void ShowWarning(TextId format, const Args&... args) {
    MessageBoxId(format, {args...}, kWarningBox);
}

template <class... Args>
void ShowInformation(TextId format, const Args&... args) {
    MessageBoxId(format, {args...}, kInformationBox);
}

inline void ErrorBoxId(TextId text) { ShowError(text); }
// Says that a file could not be written.
void FileMessageBox(std::string_view name);

bool MessageBoxActive();

}  // namespace tui
