/*
 * Lets the user encode one file or decode several through dialogs, progress boxes and messages.
 * Both commands run the same course: fill a dialog from the stored settings, store what the user
 * changed, make the output directory, do the work, tell the panels and perhaps play a sound.
 * EncodeBox and DecodeBox stand between the work and the screen, as the observers that the encoder
 * and the decoder call for progress, questions and errors. Each box restarts a timer when the user
 * has answered something, and the sound is judged by that timer.
 */
#include "fileops/uue/uu_tool.h"

#include "app/settings/configuration.h"
#include "app/settings/file_op_settings.h"
#include "core/files/directories.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/time/tick_timer.h"
#include "fileops/job/done_sound.h"
#include "fileops/job/failure_text.h"
#include "fileops/split/volume_header.h"
#include "fileops/uue/uu_decoder.h"
#include "fileops/uue/uu_encoder.h"
#include "panels/panel/panel_messages.h"
#include "resources/fileops/jobs.h"
#include "resources/fileops/split.h"
#include "resources/fileops/uue.h"
#include "resources/panels/drives.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"

using namespace core;
using namespace tui;

namespace fileops {
namespace {

constexpr core::TRect kBoxBounds{0, 0, 44, 10};
constexpr std::int64_t kEncodeSoundSeconds = 20;
constexpr std::int64_t kDecodeSoundSeconds = 5;
// A smaller typed number is raised to this one; a number above kMostLines is refused with a
// message.
constexpr int kFewestLines = 10;
constexpr int kMostLines = 900;

// The All button answers with Cmd::Ok. An answer that is none of Yes, Ok and No counts as Cancel.
ReplaceAnswer AskReplaceFile(std::string_view path) {
    const CommandId answer = MessageBoxId(
        Text::ReplaceFile, {ShownName(path)},
        {BoxKind::Confirmation, BoxButtons{BoxButton::Yes, BoxButton::All, BoxButton::No, BoxButton::Cancel}});
    if (answer == Cmd::Yes) return ReplaceAnswer::Yes;
    if (answer == Cmd::Ok) return ReplaceAnswer::All;
    return answer == Cmd::No ? ReplaceAnswer::Skip : ReplaceAnswer::Cancel;
}

class EncodeBox final : public UuEncodeObserver {
public:
    explicit EncodeBox(std::string_view source) : box_(kBoxBounds, GetString(Text::EncodeTitle)) {
        box_.SetLine(0, GetString(Text::Encoding) + ShownName(source));
        box_.SetLine(1, GetString(Text::To));
        box_.OpenAfter(1);
    }

    const TTickTimer& SinceLastQuestion() const { return sinceQuestion_; }

    // Confirm is reached only after a request to cancel and when QuitAgreed is false; an agreed
    // quit stops the work without a second question.
    bool PollUuCancel() override { return box_.CheckCancel() && (QuitAgreed() || Asked(Confirm(Text::StopOperation))); }
    void ShowUuSection(std::string_view name) override { box_.SetLine(2, ShownName(name)); }
    ReplaceAnswer AskReplace(std::string_view path) override {
        const ReplaceAnswer answer = AskReplaceFile(path);
        Asked(true);
        return answer;
    }
    void Report(const UuFailure& failure) override {
        const std::string name = ShownName(failure.path);
        switch (failure.kind) {
            case UuFailure::Kind::CannotOpen:
            case UuFailure::Kind::CannotRead:
                ShowFailure(GetString(Text::CannotOpenSource) + name, ReasonText(failure.error));
                break;
            case UuFailure::Kind::TooShort: ShowFailure(GetString(Text::UuTooShort)); break;
            case UuFailure::Kind::CannotWrite:
                ShowFailure(Format(Text::CannotWriteFile, name), ReasonText(failure.error));
                break;
        }
        Asked(true);
    }

private:
    // Restarts the timer once the user has answered and passes the answer through, so that it can
    // wrap a question inside a condition. Time spent waiting for the user thus does not count
    // towards the done sound.
    bool Asked(bool answer) {
        sinceQuestion_ = NewTimer(0);
        return answer;
    }

    TProgressBox box_;
    TTickTimer sinceQuestion_ = NewTimer(0);
};

class DecodeBox final : public UuDecodeObserver {
public:
    DecodeBox(std::string_view target, bool showErrors, bool keepDamaged)
        : box_(kBoxBounds, GetString(Text::DecodeTitle)), showErrors_(showErrors), keepDamaged_(keepDamaged) {
        box_.SetLine(1, GetString(Text::To) + " " + ShownName(target));
        box_.OpenAfter(1);
    }

    const TTickTimer& SinceLastQuestion() const { return sinceQuestion_; }
    void ShowInput(std::string_view input) { box_.SetLine(0, GetString(Text::Decoding) + ShownName(input)); }

    bool PollUuCancel() override { return box_.CheckCancel() && (QuitAgreed() || Asked(Confirm(Text::StopOperation))); }
    void ShowUuProgress(std::string_view output, int decoded, int errors) override {
        box_.SetLine(2, ShownName(output));
        box_.SetLine(4, GetString(Text::DecodedFiles) + std::to_string(decoded));
        box_.SetLine(5, GetString(Text::DecodeErrors) + std::to_string(errors));
    }
    ReplaceAnswer AskReplace(std::string_view path) override {
        const ReplaceAnswer answer = AskReplaceFile(path);
        Asked(true);
        return answer;
    }

    // Counts the fault and shows the number first, so that the count moves on even when the user
    // wants no messages. With messages on, the text is put together from the kind, the name, the
    // detail and the reason of the error.
    void ReportUu(const UuReport& report) override {
        ++errors_;
        box_.SetLine(5, GetString(Text::DecodeErrors) + std::to_string(errors_));
        if (!showErrors_) return;
        using Kind = UuReport::Kind;
        // The array size must equal the number of rows: a larger one adds zero-filled pairs, and
        // as the search below runs to the end, such a pair would replace the text of a kind whose
        // value is 0.
        static constexpr std::array<std::pair<Kind, TextId>, 17> kTexts{{
            {Kind::CannotCreate, Text::CannotCreateOutput},
            {Kind::CannotWrite, Text::CannotWriteOutput},
            {Kind::SectionUnreadable, Text::SectionUnreadable},
            {Kind::Incomplete, Text::FileIncomplete},
            {Kind::SectionsMissing, Text::SectionMissing},
            {Kind::NoEndLine, Text::NoEndLine},
            {Kind::SizeWrong, Text::UuSizeWrong},
            {Kind::SumWrong, Text::UuSumWrong},
            {Kind::SectionSizeWrong, Text::SectionSizeWrong},
            {Kind::SectionSumWrong, Text::SectionSumWrong},
            {Kind::BadSectionLine, Text::BadSectionLine},
            {Kind::BadSumLine, Text::BadSumLine},
            {Kind::BadFileTime, Text::BadFileTime},
            {Kind::SectionNumberWrong, Text::SectionNumberWrong},
            {Kind::DuplicateSection, Text::DuplicateSection},
            {Kind::BeginWithoutName, Text::BeginWithoutName},
            {Kind::OtherName, Text::OtherName},
        }};
        // Stands for a kind that has no row in the table.
        TextId text = Text::CannotWriteOutput;
        for (const auto& [kind, id] : kTexts) {
            if (kind == report.kind) text = id;
        }
        std::string message = GetString(text) + ShownName(report.name);
        std::string detail = report.detail;
        // A size or a sum comes as "expected/found".
        if (const std::size_t slash = detail.find('/');
            slash != std::string::npos && (report.kind == Kind::SizeWrong || report.kind == Kind::SumWrong)) {
            // Only the first slash splits, and only for these two kinds; elsewhere a slash stays
            // part of the text. "120/118" becomes the expected word with 120 and the found word
            // with 118.
            detail = GetString(Text::ExpectedWord) + "=" + detail.substr(0, slash) + ", " + GetString(Text::FoundWord) +
                     "=" + detail.substr(slash + 1);
        }
        if (!detail.empty()) message += std::string(kNextLine) + detail;
        ShowFailure(message, report.error == host::DosError::None ? std::string() : ReasonText(report.error));
        // Said once a file, when the first fault dooms it.
        if (report.firstOfFile && !keepDamaged_) ShowFailure(GetString(Text::DamagedWillGo) + ShownName(report.name));
        Asked(true);
    }

private:
    bool Asked(bool answer) {
        sinceQuestion_ = NewTimer(0);
        return answer;
    }

    TProgressBox box_;
    bool showErrors_;
    bool keepDamaged_;
    int errors_ = 0;
    TTickTimer sinceQuestion_ = NewTimer(0);
};

// The enums are converted by value, so the dialog's check levels and line ends must be numbered
// like those of the settings. The number of lines stays text here, and EncodeUUFiles parses it.
// The output comes separately because the settings do not hold it.
Dlg::UuEncodeData ToDialog(const app::UuEncodeSettings& settings, std::string output) {
    using Data = Dlg::UuEncodeData;
    Data data{.output = std::move(output),
              .checkLevel = static_cast<Data::CheckLevel>(settings.checkLevel),
              .linesPerSection = settings.linesPerSection,
              .lineEnd = static_cast<Data::LineEnd>(settings.lineEnd)};
    data.options.Set(Data::Options::FileTime, settings.options.Has(app::UuEncodeOption::FileTime));
    data.options.Set(Data::Options::Table, settings.options.Has(app::UuEncodeOption::Table));
    data.options.Set(Data::Options::Information, settings.options.Has(app::UuEncodeOption::Information));
    return data;
}

app::UuEncodeSettings FromDialog(const Dlg::UuEncodeData& data) {
    using Data = Dlg::UuEncodeData;
    app::UuEncodeSettings settings{.checkLevel = static_cast<app::UuCheckLevel>(data.checkLevel),
                                   .linesPerSection = data.linesPerSection,
                                   .lineEnd = static_cast<app::UuLineEnd>(data.lineEnd)};
    // Clears whatever options the defaults hold, so that just the dialog's three count when
    // EncodeUUFiles compares. A stored option that the dialog lacks would be lost here.
    settings.options = {};
    settings.options.Set(app::UuEncodeOption::FileTime, data.options.Has(Data::Options::FileTime));
    settings.options.Set(app::UuEncodeOption::Table, data.options.Has(Data::Options::Table));
    settings.options.Set(app::UuEncodeOption::Information, data.options.Has(Data::Options::Information));
    return settings;
}

// The output that the typed path names: a directory takes the source's name, and a name without an extension ".uue".
std::string OutputName(std::string_view typed, std::string_view source) {
    std::string path = ExpandPath(TrimCopy(typed));
    // Without a closing separator SplitPath would take the directory's last part for a file name.
    // With the source C:\A\REPORT.TXT, an existing directory C:\OUT gives C:\OUT\REPORT.uue, while
    // C:\OUT\X that is no directory gives C:\OUT\X.uue.
    if (!IsSeparator(path.back()) && IsDirectory(path)) path += '\\';
    PathParts parts = SplitPath(path);
    if (parts.name.empty()) parts.name = SplitPath(source).name;
    if (parts.ext.empty() || parts.ext == ".") parts.ext = ".uue";
    return parts.dir + parts.name + parts.ext;
}

}  // namespace

void TUuTool::EncodeUUFiles(std::string_view path) {
    const std::string source = ExpandPath(path);
    // A reference to the stored settings, so the assignment below changes them for later calls
    // too.
    app::UuEncodeSettings& settings = app::GetFileOpSettings().uuEncode;
    const std::string proposal = MakePath(panels::OtherPanelDirectory(), SplitPath(source).name + ".uue");
    Dlg::UuEncodeData data = ToDialog(settings, proposal);
    // Comes round again only when too many lines were typed; data still holds what the user
    // entered, output included, so the dialog opens with it.
    for (;;) {
        if (ExecResource(Dlg::UuEncode, data) != Cmd::Ok) return;
        // Stored before the number of lines is checked and before the encoding, so the choices
        // last even when the work fails. The configuration is marked only for a real change.
        if (const app::UuEncodeSettings chosen = FromDialog(data); chosen != settings) {
            settings = chosen;
            app::MarkConfigChanged();
        }
        const auto typed = ParseInt(TrimCopy(settings.linesPerSection));
        // Typing 5 gives 10, and text that is no number gives 900; 1000 stays 1000 and is refused
        // below.
        const int lines = typed ? static_cast<int>(std::max<std::int64_t>(kFewestLines, *typed)) : kMostLines;
        if (lines > kMostLines) {
            ShowError(Text::UuTooManyLines);
            continue;
        }
        const std::string output = OutputName(data.output, source);
        // Made before the encoder saves into it. A failure here ends the command, while too many
        // lines lead back to the dialog.
        if (const host::Status made = MakeDirectories(GetDirPart(output)); !made) {
            ShowFailure(Format(Text::CannotWriteFile, ShownName(output)), ReasonText(made.Error()));
            return;
        }
        BusyScope busy;
        EncodeBox box(source);
        // The plan is a temporary that lives to the end of this statement, which is as long as the
        // encoder refers to it.
        const bool done =
            EncodeUuFile({.source = source, .output = output, .settings = settings, .linesPerSection = lines}, box);
        // Also after a failure or a cancel, since some sections may already be on the disk.
        NotifyDirChanged(output);
        if (done) PlayDoneSoundAfter(box.SinceLastQuestion(), kEncodeSoundSeconds);
        return;
    }
}

void TUuTool::DecodeUUFiles(const panels::TFileRecList& files, TView& panel) {
    host::Flags<app::UuDecodeOption>& options = app::GetFileOpSettings().uuDecode;
    using Data = Dlg::UuDecodeData;
    Data data{.target = panels::OtherPanelDirectory()};
    MessageAllViews(EventKind::Broadcast, Cmd::OfferDirectory, Data::kTargetHistory);
    data.options.Set(Data::Options::AskOverwrite, options.Has(app::UuDecodeOption::AskOverwrite));
    data.options.Set(Data::Options::ShowErrors, options.Has(app::UuDecodeOption::ShowErrors));
    data.options.Set(Data::Options::KeepDamaged, options.Has(app::UuDecodeOption::KeepDamaged));
    if (ExecResource(Dlg::UuDecode, data) != Cmd::Ok) return;
    // A copy to compare with, as options refers to the stored flags and is changed in place.
    const host::Flags<app::UuDecodeOption> before = options;
    options.Set(app::UuDecodeOption::AskOverwrite, data.options.Has(Data::Options::AskOverwrite));
    options.Set(app::UuDecodeOption::ShowErrors, data.options.Has(Data::Options::ShowErrors));
    options.Set(app::UuDecodeOption::KeepDamaged, data.options.Has(Data::Options::KeepDamaged));
    if (options != before) app::MarkConfigChanged();

    std::string target = TrimCopy(data.target);
    // An empty target means the current directory.
    target = WithSeparator(ExpandPath(target.empty() ? "." : target));
    if (const host::Status made = MakeDirectories(target); !made) {
        ShowFailure(GetString(Text::CannotCreateOutput) + ShownName(target), ReasonText(made.Error()));
        return;
    }
    BusyScope busy;
    // Declared before the decoder that reports to it, so that it is destroyed after it. The box
    // needs keepDamaged only to choose its messages.
    DecodeBox box(target, options.Has(app::UuDecodeOption::ShowErrors), options.Has(app::UuDecodeOption::KeepDamaged));
    TUuDecoder decoder(target,
                       {.askOverwrite = options.Has(app::UuDecodeOption::AskOverwrite),
                        .keepDamaged = options.Has(app::UuDecodeOption::KeepDamaged)},
                       box);
    for (const panels::FileRecPtr& rec : files) {
        // An abort does not leave the loop but skips every later record, so those get no FileDone.
        if (!rec || rec->IsDirectory() || decoder.Aborted()) continue;
        box.ShowInput(rec->FullName());
        decoder.Decode(rec->FullName());
        Message(&panel, EventKind::Command, Cmd::FileDone, rec.get());
    }
    // Called once after all files, aborted or not, and before the result is asked for.
    decoder.Finish();
    NotifyDirChanged(target);
    // The sound is kept for a run that found data and was not aborted.
    if (!decoder.FoundData()) {
        ShowError(Text::NoUuData);
    } else if (!decoder.Aborted()) {
        PlayDoneSoundAfter(box.SinceLastQuestion(), kDecodeSoundSeconds);
    }
}

}  // namespace fileops
