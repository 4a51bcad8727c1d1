#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "app/settings/editor_settings.h"
#include "core/objects/geometry.h"

namespace core {
class TStream;
}

namespace app {

// A command line, a directory or a file's name. A pinned entry is never dropped but by the user.
struct HistoryEntry {
    std::string text;
    bool pinned = false;

    // The stored form is the text behind its flag, and has room for 255 characters.
    static HistoryEntry FromStored(const std::string& stored);
    std::string ToStored() const;
    bool FitsStoredForm() const;

    bool operator==(const HistoryEntry&) const = default;
};

// Where a window stood, and on how large a desktop.
struct WindowPlace {
    core::TRect bounds;
    core::TPoint desktopSize;

    bool operator==(const WindowPlace&) const = default;
};

inline constexpr int kBookmarkCount = 9;

// What an editor takes up again when its file is opened once more. Points are a column and a line.
struct EditorState {
    core::TPoint cursor;
    core::TPoint delta;
    std::array<core::TPoint, kBookmarkCount> bookmarks;
    core::TRect block;
    bool blockVisible = false;
    bool insertMode = true;
    host::Flags<EditorOption> options;
    int leftMargin = 0;
    int rightMargin = 0;
    int paragraphIndent = 0;
    std::uint8_t codePage = 0;

    bool operator==(const EditorState&) const = default;
};

struct EditHistoryEntry : HistoryEntry {
    EditHistoryEntry(HistoryEntry file, const WindowPlace& where, const EditorState& editorState);
    explicit EditHistoryEntry(core::TStream& stream);
    void Store(core::TStream& stream) const;

    WindowPlace place;
    EditorState state;
};

struct ViewerBookmark {
    std::int32_t cursorKey = -1;
    std::int64_t position = -1;

    bool operator==(const ViewerBookmark&) const = default;
};

// The history file has no room for a position past 2 GB or a table name of more than 8 characters: those last only
// until the program ends.
struct FileViewerState {
    int displayMode = 0;  // 0 to 3
    bool highlighting = false;
    std::int64_t position = 0;
    std::string xltName;
    bool xltLoaded = false;
    std::uint8_t charFilter = 0;
    bool hexDigitsSide = false;
    std::uint8_t wrapMode = 0;
    int leftColumn = 0;
    int bytesPerLine = 0;
    core::TPoint cursor;
    std::uint8_t codePage = 0;
    std::array<ViewerBookmark, kBookmarkCount> bookmarks;

    bool operator==(const FileViewerState&) const = default;
};

struct DbfViewState {
    int currentField = 0;
    std::int32_t currentRecord = 0;
    int leftField = 0;
    std::int32_t topRecord = 0;
    std::string xltName;
    bool xltActive = false;
    std::uint8_t codePage = 0;

    bool operator==(const DbfViewState&) const = default;
};

struct SheetViewState {
    std::array<core::TPoint, 6> positions;

    bool operator==(const SheetViewState&) const = default;
};

struct ExternalViewerState {
    bool alternative = false;

    bool operator==(const ExternalViewerState&) const = default;
};

// How a file was viewed. The numbers come from a file: the window that takes them up checks them against its own.
using ViewState = std::variant<FileViewerState, DbfViewState, SheetViewState, ExternalViewerState>;

struct ViewHistoryEntry : HistoryEntry {
    ViewHistoryEntry(HistoryEntry file, const WindowPlace& where, ViewState viewState);
    explicit ViewHistoryEntry(core::TStream& stream);
    void Store(core::TStream& stream) const;

    WindowPlace place;
    ViewState state;
};

}  // namespace app
