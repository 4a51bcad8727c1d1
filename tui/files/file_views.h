#pragma once

#include <optional>

#include "tui/files/file_entry.h"
#include "tui/input/input_line.h"
#include "tui/lists/sorted_list_box.h"

// The views of the file dialog. A list broadcasts `Cmd::FileFocused` with its entry, and the others follow that.

namespace tui {

class TFileInputLine : public TInputLine {
public:
    using TInputLine::TInputLine;

    // Makes room for a name that its escapes have made longer than the limit: a cut one would be another file's.
    void SetName(const std::string& name);

    void HandleEvent(TEvent& event) override;
};

// It is stored without its entries, since the dialog reads them afresh.
class TFileList : public WithTypeAhead<TListBoxOf<FileEntry>> {
public:
    TFileList(const core::TRect& bounds, TScrollBar* scrollBar);
    explicit TFileList(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    // An empty list cannot be selected.
    void SetEntries(std::vector<FileEntry> entries);
    // Selects the list, and has the dialog follow its entry.
    void AnnounceFocus();

    std::string GetText(int item) const override;
    std::string GetKey(int item) const override { return TListBoxOf::GetText(item); }
    void FocusItem(int item) override;
    void SetState(State bit, bool enable) override;

private:
    void Announce();
};

// The list of directories and drives.
class TDirFileList : public TFileList {
public:
    using TFileList::TFileList;
};

// Shows the directory and mask, and the details of the focused entry.
class TFileInfoPane : public TView {
public:
    explicit TFileInfoPane(const core::TRect& bounds);
    explicit TFileInfoPane(core::TStream& stream) : TView(stream) {}

    void Draw() override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

private:
    std::optional<FileEntry> entry_;
};

}  // namespace tui
