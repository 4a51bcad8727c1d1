/*
 * Puts failed file operations into words: an error code becomes a reason, and a message with or
 * without a reason becomes an error box.
 */
#include "fileops/job/failure_text.h"

#include "resources/fileops/jobs.h"
#include "tui/program/message_box.h"
#include "tui/resources/strings.h"

namespace fileops {
namespace {

using host::DosError;

constexpr int kNameWidth = 40;

// Related codes share a reason, and codes not listed fall to ReasonOther.
constexpr tui::TextId ReasonFor(DosError error) {
    switch (error) {
        case DosError::FileNotFound:
        case DosError::PathNotFound: return Text::ReasonMissing;
        case DosError::AccessDenied: return Text::ReasonDenied;
        case DosError::WriteProtected: return Text::ReasonProtected;
        case DosError::NotReady: return Text::ReasonNotReady;
        case DosError::ReadFault: return Text::ReasonUnreadable;
        case DosError::SharingViolation: return Text::ReasonInUse;
        case DosError::FileExists: return Text::ReasonExists;
        case DosError::DiskFull: return Text::ReasonDiskFull;
        case DosError::InvalidName: return Text::ReasonBadName;
        case DosError::NameTooLong: return Text::ReasonTooLong;
        case DosError::InvalidDrive: return Text::ReasonNoDrive;
        case DosError::InvalidFunction:
        case DosError::OtherFileSystem: return Text::ReasonUnsupported;
        default: return Text::ReasonOther;
    }
}

}  // namespace

std::string ReasonText(DosError error) {
    // The code's number goes along to the format for each reason, so that a text can show it.
    return error == DosError::None ? std::string() : tui::Format(ReasonFor(error), static_cast<int>(error));
}

void ShowFailure(std::string_view message, std::string_view reason) {
    // The message is an argument and not the format, so a percent sign in a file name is not taken
    // for a placeholder. The line break is added only when a reason follows.
    tui::MessageBoxStr("%s%s%s", {message, reason.empty() ? "" : kNextLine, reason}, tui::kErrorBox);
}

std::string ShownName(std::string_view name) { return tui::FitName(name, kNameWidth); }

}  // namespace fileops
