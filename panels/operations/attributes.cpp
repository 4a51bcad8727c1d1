/*
 * Changes the attributes, date and time of files in a panel. A dialog's answer becomes one Changes
 * record, which Apply then merges into the present state of each file, so that whatever was not
 * asked for is kept. A single file is asked about with its own values filled in, several files
 * with boxes that can also mean "leave as it is". Once the files have been worked through, the
 * panels are reread and the other views are told.
 */
#include "panels/operations/attributes.h"

#include <cstdio>
#include <optional>

#include "core/files/files.h"
#include "core/time/dates.h"
#include "host/clock.h"
#include "panels/panel/file_panel.h"
#include "resources/app/commands.h"
#include "resources/panels/panel_operations.h"
#include "tui/input/input_line.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/resources/dialogs.h"

namespace panels {

using namespace core;
using namespace tui;
using host::FileAttr;

namespace {

// The order is that of the check boxes in both dialogs: entry i is bit i in the dialog for one
// file, and the pair of bits from 2i on in the dialog for several.
constexpr std::array kDialogAttrs{FileAttr::ReadOnly, FileAttr::Hidden, FileAttr::System, FileAttr::Archive};
constexpr int kBitsPerState = 2;
constexpr int kFirstPackedYear = 1980;
constexpr int kLastPackedYear = 2107;

// `change` names the attributes to touch and `set` those of them to turn on. The three time fields
// are filled together, and so are the three date fields; Apply relies on this when it tests just
// hour or year and then reads the other two.
struct Changes {
    host::FileAttrs set;
    host::FileAttrs change;
    std::optional<int> hour, minute, second;
    std::optional<int> year, month, day;
};

// The numbers of a text, whatever stands between them.
std::vector<int> Numbers(std::string_view text) {
    std::vector<int> numbers;
    // -1 means that no number has been started, which keeps a plain 0 apart from no digits at all.
    // "12:05:30" gives 12, 5 and 30.
    int value = -1;
    for (const char ch : text) {
        if (ch >= '0' && ch <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (ch - '0');
            // Keeps a long run of digits from overflowing the int; the capped value is still too
            // large for any field of a date or time.
            if (value > 99999) value = 99999;
        } else if (value >= 0) {
            numbers.push_back(value);
            value = -1;
        }
    }
    // A number at the very end has no separator after it to store it.
    if (value >= 0) numbers.push_back(value);
    return numbers;
}

void ParseTime(std::string_view text, Changes& changes) {
    const std::vector<int> n = Numbers(text);
    // A text that is refused, an empty one included, leaves the fields unset, and so the file
    // keeps its time. Seconds may be missing: "14:30" becomes 14:30:00.
    if (n.size() < 2 || n[0] > 24 || n[1] > 59 || (n.size() > 2 && n[2] > 59)) return;
    changes.hour = n[0];
    changes.minute = n[1];
    changes.second = n.size() > 2 ? n[2] : 0;
}

void ParseDate(std::string_view text, Changes& changes) {
    const std::vector<int> n = Numbers(text);
    if (n.size() < 3 || n[0] < 1 || n[0] > 31 || n[1] < 1 || n[1] > 12) return;
    int year = n[2];
    // Two-digit years run from 1980 to 2079: 79 becomes 2079, 80 becomes 1980. Years from 100 on
    // are taken as written and then have to pass the range test below.
    if (year < 80) {
        year += 2000;
    } else if (year < 100) {
        year += 1900;
    }
    // A packed date cannot hold other years: such a date is no date.
    if (year < kFirstPackedYear || year > kLastPackedYear) return;
    changes.day = n[0];
    changes.month = n[1];
    changes.year = year;
}

std::string TimeText(const host::CalendarTime& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

std::string DateText(const host::CalendarTime& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", time.day, time.month, time.year);
    return text;
}

host::Status Apply(const TFileRec& rec, const Changes& changes) {
    const std::string path = rec.FullName();
    const host::Result<host::FileAttrs> old = GetFileAttr(path);
    if (!old) return old.Error();
    // A directory is dated when a date is given, and then takes a given time as well; a time alone
    // is ignored for it.
    const bool dated = changes.year || (changes.hour && !rec.IsDirectory());
    if (dated) {
        const host::Result<std::uint32_t> packed = GetFileTime(path);
        if (!packed) return packed.Error();
        // The present stamp is the starting point, so that a new date keeps the old time and a new
        // time the old date.
        host::CalendarTime time = UnpackTime(*packed);
        if (changes.hour) {
            time.hour = *changes.hour;
            time.minute = *changes.minute;
            time.second = *changes.second;
        }
        if (changes.year) {
            time.year = *changes.year;
            time.month = *changes.month;
            time.day = *changes.day;
        }
        // The time is written before the attributes, so a read-only attribute that is turned on
        // here is not yet in place. If this fails, the attributes stay untouched.
        if (const host::Status status = SetFileTime(path, PackTime(time)); !status) return status;
    }
    constexpr host::FileAttrs kNotSettable{FileAttr::Directory, FileAttr::VolumeId};
    // For example, old ReadOnly and Archive, `change` ReadOnly and Hidden, `set` Hidden: the
    // result is Archive and Hidden.
    const host::FileAttrs attr = (old->Without(changes.change) | (changes.set & changes.change)).Without(kNotSettable);
    // Both sides are compared without the bits that cannot be set; otherwise a directory would
    // always seem changed and be written needlessly.
    if (attr == old->Without(kNotSettable)) return {};
    return SetFileAttr(path, attr);
}

std::optional<Changes> AskForOne(const TFileRec& rec) {
    const host::Result<host::FileAttrs> attr = GetFileAttr(rec.FullName());
    if (!attr) {
        ShowError(Text::CannotSetAttributes, rec.FullName());
        return std::nullopt;
    }
    Dlg::FileAttributesData data;
    for (std::size_t i = 0; i < kDialogAttrs.size(); ++i) {
        if (attr->Has(kDialogAttrs[i])) {
            data.attributes.Set(static_cast<Dlg::FileAttributesData::Attributes>(1u << i));
        }
    }
    if (!rec.IsDirectory()) {
        const host::CalendarTime time = rec.time.Clamped();
        data.time = TimeText(time);
        data.date = DateText(time);
    }
    auto dialog = LoadDialog(Dlg::FileAttributes);
    if (!dialog) return std::nullopt;
    if (rec.IsDirectory()) {
        for (const auto control : {Dlg::FileAttributesData::kTime, Dlg::FileAttributesData::kDate}) {
            dialog.Find(control).Hide();
        }
    }
    if (dialog.Exec(data) != Cmd::Ok) return std::nullopt;
    Changes changes;
    for (std::size_t i = 0; i < kDialogAttrs.size(); ++i) {
        // Here each box is a definite yes or no, so all four attributes are replaced by what the
        // dialog shows.
        changes.change.Set(kDialogAttrs[i]);
        if (data.attributes.Has(static_cast<Dlg::FileAttributesData::Attributes>(1u << i))) {
            changes.set.Set(kDialogAttrs[i]);
        }
    }
    if (!rec.IsDirectory()) {
        // Only what was edited is set again.
        if (data.time != TimeText(rec.time.Clamped())) ParseTime(data.time, changes);
        if (data.date != DateText(rec.time.Clamped())) ParseDate(data.date, changes);
    }
    return changes;
}

std::optional<Changes> AskForSeveral() {
    Dlg::AttributesData data;
    if (ExecResource(Dlg::Attributes, data) != Cmd::Ok) return std::nullopt;
    Changes changes;
    for (std::size_t i = 0; i < kDialogAttrs.size(); ++i) {
        // Two bits for each attribute: 0 leaves it, 1 turns it on, another value turns it off. A
        // value of 9 turns ReadOnly on, Hidden off, and leaves System and Archive alone.
        const auto state = (data.attributes >> (i * kBitsPerState)) & 3u;
        if (state == 0) continue;
        changes.change.Set(kDialogAttrs[i]);
        if (state == 1) changes.set.Set(kDialogAttrs[i]);
    }
    ParseTime(data.time, changes);
    ParseDate(data.date, changes);
    return changes;
}

}  // namespace

void EditAttributes(TFilePanel& panel, bool currentOnly) {
    // The comparison depends on the order of DriveKind: ListInArchive and the kinds after it are
    // left out.
    if (panel.files.Empty() || panel.Kind() >= DriveKind::ListInArchive) return;
    std::vector<FileRecPtr> records;
    const bool single = currentOnly || panel.Selection().count == 0;
    if (single) {
        const FileRecPtr rec = panel.CurrentRec();
        if (!rec || rec->IsParent()) return;
        records.push_back(rec);
    } else {
        for (const FileRecPtr& rec : panel.files) {
            if (rec->selected) records.push_back(rec);
        }
    }
    const std::optional<Changes> changes = single ? AskForOne(*records.front()) : AskForSeveral();
    if (!changes) return;

    for (const FileRecPtr& rec : records) {
        if (const host::Status status = Apply(*rec, *changes); !status) {
            // What failed stays selected, so that the user sees which it was.
            ShowError(Text::CannotSetAttributes, rec->FullName());
            break;
        }
        // Finished files are deselected one by one, so after a failure the selection holds the
        // failed file and those not yet reached.
        if (!single) panel.SetSelected(*rec, false);
    }
    // This part also runs after a failure, because files earlier in the list may already have been
    // changed.
    if (&panel == ActivePanel() && panel.OnDisk()) ActivePanelDir() = panel.dirText;
    RereadPanelsForPath(panel.dirText);
    if (panel.OnDisk()) MessageAllViews(EventKind::Command, Cmd::CurrentDirChanged);
    MessageAllViews(EventKind::Command, Cmd::TreeChanged, panel.dirText);
    panel.DrawAll();
}

}  // namespace panels
