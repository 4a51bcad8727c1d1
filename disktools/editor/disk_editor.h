#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/objects/geometry.h"
#include "disktools/editor/disk_stream.h"
#include "disktools/editor/sector_layout.h"
#include "tui/views/view.h"

namespace disktools {

enum class SectorView : std::uint8_t { Text = 0, Hex = 1, Directory = 2, Fat = 3 };

// Tells that the area could not be written, and why, and makes the stream usable again.
void ShowDiskWriteFailure(TDiskStream& stream);

// The sector editor: an area of an image drive in text, hexadecimal, directory or FAT form, with a byte cursor, a
// marked block and edits that stay in its window of the area until the user agrees to write them.
class TDiskEditor : public tui::TView {
public:
    // Null when the drive (0 is the current one) has no sound FAT to reach.
    static std::unique_ptr<TDiskEditor> Init(const core::TRect& bounds, int drive);

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;
    bool Valid(tui::CommandId command) override;

    // Offers the edits to be written; false when the user cancels, so that the caller stops.
    bool ConfirmWrite();
    // Shows another area from its start, after the write question; false when the user kept the edits there.
    bool ShowArea(AreaKind kind, std::uint32_t start, std::uint32_t count, SectorView view);
    // Every panel that shows the drive reads it again, after a write.
    void TellPanels() const;
    // Takes the stream of another drive; the caller asked the write question.
    void TakeStream(std::unique_ptr<TDiskStream> stream);

    TDiskStream& Stream() { return *stream_; }
    std::int64_t CursorPosition() const { return cursor_; }
    bool HasBlock() const { return blockStart_ != blockEnd_; }
    std::int64_t BlockFirst() const { return std::min(blockStart_, blockEnd_); }
    std::int64_t BlockLast() const { return std::max(blockStart_, blockEnd_); }
    SectorView View() const { return view_; }

    tui::TView* indicator = nullptr;

private:
    explicit TDiskEditor(const core::TRect& bounds, std::unique_ptr<TDiskStream> stream);

    std::int64_t AreaSize() const { return stream_->GetSize(); }
    int LineBytes() const;
    int SectorBytes() const { return stream_->Disk().bytesPerSector; }
    // Makes the window of the area hold the bytes from `from` that a screen can show; false when the user kept edits.
    bool Cover(std::int64_t from);
    void Reload();
    bool MergeWithDisk();
    bool WriteBuffer();
    std::uint8_t* ByteAt(std::int64_t position);
    std::span<std::uint8_t, kDirEntryBytes> EntryAtCursor();

    std::int64_t LineAfter(std::int64_t position) const;
    std::int64_t LineBefore(std::int64_t position) const;
    void ScrollLines(int count);
    void MoveCursor(std::int64_t position);
    void AfterMove(bool extend);

    void DrawHexOrDirectory();
    void DrawFat();
    void DrawText();
    bool HandleKey(tui::TEvent& event);
    bool HandleCommand(tui::TEvent& event);
    void MoveLeft();
    void MoveRight();
    void TypeCharacter(tui::TEvent& event);
    void EditField(tui::TEvent& event);
    void EditFatEntry(tui::TEvent& event);
    void OpenEntry();
    void SwitchView(SectorView view);
    void CopyBlock();
    void Paste();

    std::unique_ptr<TDiskStream> stream_;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::uint8_t> asRead_;  // the buffer as it came from the disk, to tell the user's edits by
    std::int64_t bufferPos_ = 0;
    bool modified_ = false;
    SectorView view_ = SectorView::Directory;
    std::int64_t top_ = 0;     // area position of the first byte on the screen
    std::int64_t cursor_ = 0;  // area position of the cursor; in the directory view, of its entry's first byte
    std::uint32_t field_ = 0;  // the directory field of the cursor
    bool hexSide_ = true;
    bool highNibble_ = true;
    int horizShift_ = 0;
    std::int64_t blockStart_ = 0;
    std::int64_t blockEnd_ = 0;
    core::TRect fieldRect_{};
    std::int64_t screenEnd_ = 0;  // the position after the last byte drawn
};

}  // namespace disktools
