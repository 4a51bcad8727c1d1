#include "core/files/paths.h"
#include "core/text/strings.h"
#include "panels/descriptions/descriptions.h"
#include "panels/drives/drive.h"
#include "resources/panels/descriptions.h"
#include "resources/tui/commands.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/resources/strings.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;

constexpr int kMaxDescriptionLength = 255;
constexpr HistoryId kDescriptionHistory = 138;

}  // namespace

bool RewriteDescriptions(std::string_view descFile, const std::vector<DescriptionChange>& changes) {
    const host::Status status = ApplyDescriptionChanges(descFile, changes);
    if (status.Error() == host::DosError::InvalidName) {
        ShowError(Text::CannotDescribeName);
    } else if (!status) {
        FileMessageBox(descFile);
    }
    return static_cast<bool>(status);
}

bool RemoveDescription(std::string_view descFile, std::string_view name, std::string_view shortName) {
    return RewriteDescriptions(descFile, {{.name = std::string(name), .shortName = std::string(shortName)}});
}

void EditFileDescription(const TFileRec& rec, std::string_view descFile) {
    const std::string preferred = descFile.empty() ? GetDescriptionFileName(1) : GetFileName(descFile);
    if (preferred.empty()) return ShowError(Text::NoDescriptionFiles);

    // The panel may read its directory again while the box is open, so nothing of the record is needed after it.
    const std::string dir(rec.Directory());
    const std::string file = LocateDescriptionFile(dir, preferred);
    DescriptionChange change{.name = rec.longName, .shortName = rec.hasShortName ? rec.ShortName() : ""};

    // A panel that shows no descriptions has not read them.
    const auto known = ReadDescription(file, change.name, change.shortName);
    const std::string before = known ? known->text : std::string();
    std::string text = before;
    const int limit = std::max(kMaxDescriptionLength, static_cast<int>(text.size()));
    const CommandId answer = InputBoxWide(GetString(Text::DescriptionTitle), GetString(Text::DescriptionLabel), text,
                                          limit, kDescriptionHistory);
    if (answer != Cmd::Ok) return;

    change.newText = TrimLeftCopy(text);
    if (RewriteDescriptions(file, {change})) RereadPanelsForPath(dir);
}

}  // namespace panels
