/*
 * Asks for the comparison settings, then runs DirCompare over two lists while a progress box shows
 * the record at hand and lets the user cancel. The marks go into the records that the lists point
 * to, which is why both lists can be passed as const.
 */
#include "panels/selection/compare_dialog.h"

#include "core/text/strings.h"
#include "panels/selection/dir_compare.h"
#include "resources/panels/drives.h"
#include "resources/panels/selection.h"
#include "resources/tui/commands.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;
using Data = Dlg::CompareDirectoriesData;

constexpr TRect kProgressBounds{0, 0, 46, 6};
constexpr int kPathWidth = 40;

std::optional<CompareSettings> AskSettings() {
    Data data{.criteria = {Data::Criteria::Size, Data::Criteria::Time}, .mask = "*.*"};
    if (ExecResource(Dlg::CompareDirectories, data) != Cmd::Ok) return std::nullopt;
    // A mask of nothing but spaces counts as "*.*".
    const std::string mask = DelSpacesCopy(data.mask);
    // The criteria bits are carried over unchanged, so the dialog and CompareCriteria must number
    // their flags alike.
    return CompareSettings{.criteria = CompareCriteria::FromBits(data.criteria.Bits()),
                           .mask = mask.empty() ? "*.*" : mask,
                           .unselectDiffering = data.marking == Data::Marking::Unselect,
                           .stopAtFirst = data.quick.Has(Data::Quick::OnlyTell)};
}

// Resumes idle work on every way out of the scope; a copy would resume it once too often.
class IdleSuspension {
public:
    IdleSuspension() {
        if (Application()) Application()->SuspendIdle();
    }
    IdleSuspension(const IdleSuspension&) = delete;
    IdleSuspension& operator=(const IdleSuspension&) = delete;
    ~IdleSuspension() {
        if (Application()) Application()->ResumeIdle();
    }
};

}  // namespace

void CompareWithList(const TFileRecList& own, const TFileRecList& other) {
    const auto settings = AskSettings();
    if (!settings) return;

    // Declared before the box, so idle work resumes only after the box is destroyed.
    const IdleSuspension suspended;
    TProgressBox box(kProgressBounds, GetString(Text::ComparingTitle));
    box.Open();
    DirCompare compare(*settings, [&box](const TFileRec& rec) {
        box.SetLine(1, FitName(rec.Directory(), kPathWidth));
        box.SetLine(2, FitName(rec.longName, kPathWidth));
        return box.CheckCancel() && (QuitAgreed() || Confirm(Text::StopOperation));
    });
    compare.CompareLists(other, own);
    // Nothing is marked in this mode, so the message is what reports a difference.
    if (settings->stopAtFirst && compare.Differs() && !compare.Cancelled()) ShowInformation(Text::DirectoriesDiffer);
}

}  // namespace panels
