/*
 * Asks for a directory and unpacks disk images into it one after another behind a progress box.
 * AskAndExtractImages settles the target and hands over to ExtractImagesTo, which calls
 * ExtractDiskImage for each image with an observer that writes to the box and passes on a stop.
 * The first image that does not end as Done ends the run.
 */
#include "disktools/images/image_extraction.h"

#include <string>

#include "core/files/files.h"
#include "disktools/images/image_extractor.h"
#include "resources/app/commands.h"
#include "resources/disktools/images.h"
#include "resources/panels/drives.h"
#include "resources/tui/commands.h"
#include "tui/program/all_views.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/strings.h"

namespace disktools {
namespace {

using namespace tui;

constexpr int kMaxTarget = 255;
constexpr int kShownName = 40;

// The progress box answers for the user: a stop asked for there, once confirmed, stops the extraction.
class ProgressObserver final : public ExtractObserver {
public:
    explicit ProgressObserver(TProgressBox& box) : box_(box) {}

    void ShowFile(std::string_view name) override { box_.SetLine(2, name); }
    bool Cancelled() override {
        // CheckCancel comes first, so that nothing is asked until a stop is requested. The answer
        // stays in stopped_, because the extraction calls this repeatedly and a confirmed stop
        // must hold without a second question.
        if (!stopped_ && box_.CheckCancel() && (QuitAgreed() || Confirm(Text::StopOperation))) stopped_ = true;
        return stopped_;
    }

private:
    TProgressBox& box_;
    bool stopped_ = false;
};

// Keeps the end of a long name: one of 50 characters becomes three dots and its last 37, 40 in
// all.
std::string Shown(const std::string& name) {
    if (name.size() <= kShownName) return name;
    return "..." + name.substr(name.size() - (kShownName - 3));
}

}  // namespace

void ExtractImagesTo(const panels::TFileRecList& images, std::string_view target) {
    const std::string directory = target.empty() ? core::GetDirEx() : core::FExpandEx(target);
    {
        TProgressBox box({0, 0, 50, 9}, GetString(Text::ExtractingImages));
        box.Open();
        ProgressObserver observer(box);
        for (const panels::FileRecPtr& image : images) {
            const std::string name = image->FullName();
            box.SetLine(0, Shown(name));
            const ExtractOutcome outcome = ExtractDiskImage(name, directory, observer);
            if (outcome == ExtractOutcome::Failed) ShowError(Text::CannotExtractImage, Shown(name));
            if (outcome != ExtractOutcome::Done) break;
        }
    }
    // The box is gone by now, its block having ended. The views are told after a failure or a stop
    // too, since files may already have been written.
    for (const CommandId command : {Cmd::Reread, Cmd::TreeChanged})
        MessageAllViews(EventKind::Command, command, directory);
}

void TDiskImageExtractor::ExtractDiskImages(panels::TFilePanel& /*panel*/, const panels::TFileRecList& images) {
    AskAndExtractImages(images);
}

void AskAndExtractImages(const panels::TFileRecList& images) {
    if (images.Empty()) return;
    std::string target;
    // The command carries a pointer through which the answer comes back. If the target is still
    // empty after the input box, ExtractImagesTo falls back on GetDirEx.
    SendCommand(Application(), Cmd::GetOtherDiskDirectory, &target);
    if (InputBox(GetString(Text::ExtractImagesTitle), GetString(Text::ExtractImagesTo), target, kMaxTarget, 0,
                 Help::ExtractingDiskImages) == Cmd::Cancel) {
        return;
    }
    ExtractImagesTo(images, target);
}

}  // namespace disktools
