// The viewer's answers to the user: keys, commands, the mouse, searching, bookmarks and hexadecimal editing.

#include <algorithm>

#include "app/open/open_file.h"
#include "app/open/viewed_file.h"
#include "app/settings/system_settings.h"
#include "app/settings/viewer_settings.h"
#include "core/files/directories.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "core/streams/file_stream.h"
#include "core/system/memory.h"
#include "core/text/numbers.h"
#include "editor/search/line_offsets.h"
#include "editor/search/search_progress.h"
#include "editor/search/stream_search.h"
#include "editor/viewer/file_viewer.h"
#include "editor/viewer/viewer_indicator.h"
#include "editor/window/write_failure.h"
#include "resources/app/commands.h"
#include "resources/app/open.h"
#include "resources/editor/common.h"
#include "resources/editor/viewer.h"
#include "resources/tui/commands.h"
#include "tui/events/mouse.h"
#include "tui/files/file_dialog.h"
#include "tui/history/history_list.h"
#include "tui/lists/long_scroll_bar.h"
#include "tui/program/message_box.h"
#include "tui/program/message_window.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/views/group.h"
#include "tui/views/window.h"

using namespace core;
using namespace tui;

namespace editor {
namespace {

constexpr HistoryId kCopyHistory = 115;
constexpr char kAllFiles[] = "*.*";
constexpr int kRightLimit = 2040;
constexpr int kWideStep = 20;
constexpr int kPlainTitleWidth = 49;
constexpr int kSlowestScroll = 6;  // ticks between the steps of a held mouse button in the view's middle
// The answer to the shell's question whether a window shows a file: it may then ask whether to open another.

bool IsOn(app::ViewerKeyAction action, app::ViewerKeyAction wanted) { return action == wanted; }

}  // namespace

ViewerSearchState& ViewerSearch() {
    static ViewerSearchState search;
    return search;
}

// Options are packed as bits 1, 2 and 4 of one word and directions as bits 1 and 2 of the next.
// Case-sensitive with all code pages gives 5. LoadViewerSearch takes the same layout apart, so the
// two must change together.
void StoreViewerSearch(TStream& stream) {
    const ViewerSearchState& search = ViewerSearch();
    stream.WriteFixedStr(search.text, 250);
    stream.Write<std::uint16_t>(static_cast<std::uint16_t>(
        (search.caseSensitive ? 1 : 0) | (search.wholeWords ? 2 : 0) | (search.allCodePages ? 4 : 0)));
    stream.Write<std::uint16_t>(static_cast<std::uint16_t>((search.backward ? 1 : 0) | (search.lastBackward ? 2 : 0)));
}

// Everything is read into a local state first and taken over in one go, so a stream that fails
// part way leaves the present search as it was.
void LoadViewerSearch(TStream& stream) {
    ViewerSearchState loaded;
    loaded.text = stream.ReadFixedStr(250);
    const auto options = stream.Read<std::uint16_t>();
    const auto direction = stream.Read<std::uint16_t>();
    if (!stream.Ok()) return;
    loaded.caseSensitive = (options & 1) != 0;
    loaded.wholeWords = (options & 2) != 0;
    loaded.allCodePages = (options & 4) != 0;
    loaded.backward = (direction & 1) != 0;
    loaded.lastBackward = (direction & 2) != 0;
    ViewerSearch() = loaded;
}

void TFileViewer::HandleEvent(TEvent& event) {
    TCollapsibleView::HandleEvent(event);
    UpdateBytesPerLine();
    if (scrollBarPending) {
        scrollBarPending = false;
        if (scrollBar) {
            scrollBar->longMax = fileSize;
            scrollBar->SetValue(ShownPosition());
        }
    }
    switch (event.what) {
        case EventKind::Broadcast: HandleBroadcast(event); break;
        case EventKind::Command:
            if (HandleCommand(event)) ClearEvent(event);
            break;
        case EventKind::KeyDown:
            if (HandleKey(event)) ClearEvent(event);
            break;
        case EventKind::MouseDown: TrackMouse(event); break;
        default: break;
    }
}

void TFileViewer::HandleBroadcast(TEvent& event) {
    const std::string text = event.info.Text();
    if (event.command == Cmd::FindViewer) {
        if (owner && !embedded) app::AnswerShownFile(event, *owner, {fileName, title});
    } else if (event.command == Cmd::SaveViewedCopy) {
        SaveCopy();
    } else if (event.command == Cmd::LetGoOfFile) {
        if (!text.empty() && text == fileName) OpenFile({});
    }
}

bool TFileViewer::HandleCommand(TEvent& event) {
    const CommandId command = event.command;
    if (command >= Cmd::SetBookmark1 && command < Cmd::SetBookmark1 + kBookmarkCount) {
        ToggleBookmark(command - Cmd::SetBookmark1 + 1);
        return true;
    }
    if (command >= Cmd::GoToBookmark1 && command < Cmd::GoToBookmark1 + kBookmarkCount) {
        GoToBookmark(command - Cmd::GoToBookmark1 + 1);
        return true;
    }
    switch (command) {
        case Cmd::EditFile: OpenInEditor(); return true;
        case Cmd::GoToPlace: GoToPlace(); return true;
        case Cmd::ChooseXltTable:
            if (translation.ChooseXltTable()) DrawView();
            return true;
        case Cmd::NextCharFilter:
            charFilter = static_cast<DumpFilter>((static_cast<int>(charFilter) + 1) % 3);
            DrawView();
            return true;
        case Cmd::SaveFile: SaveChanges(); return true;
        case Cmd::SaveFileAs: SaveCopy(); return true;
        case Cmd::GetWindowTitle: {
            std::string answer = GetString(Text::ViewerTitle);
            // The 3 are for the separator. A window title of 6 characters leaves 49 - 6 - 3 = 40
            // for the name; with no room left, the plain title is the answer.
            const int room = kPlainTitleWidth - static_cast<int>(answer.size()) - 3;
            if (!title.empty() && room > 0) answer += " - " + FormatNameColumn(title, room);
            event.Answer(answer);
            // Returning true would have HandleEvent clear the event that now carries the answer.
            return false;
        }
        case Cmd::CurrentFileChanged: {
            if (!embedded) return false;
            const std::string name = event.info.Text();
            if (name == fileName) return false;
            OpenFile({name, name});
            DrawView();
            return true;
        }
        case Cmd::Close:
        case Cmd::Quit:
        case Cmd::ProgramClosing:
            // SaveChanges gives true when the user cancels or saving fails. Taking the command
            // then keeps it from going on, and the viewer stays open with its edits.
            if (SaveChanges()) return true;
            return false;
        case Cmd::ViewerSearch: SearchDialog(); return true;
        case Cmd::ViewerSearchAgain: SearchAgain(false); return true;
        case Cmd::ViewerSearchBack: SearchAgain(true); return true;
        case Cmd::NextDisplayMode: NextDisplayMode(); return true;
        case Cmd::NextWrapMode:
            if (displayMode != DisplayMode::Text) return true;
            wrapMode = static_cast<WrapMode>((static_cast<int>(wrapMode) + 1) % 3);
            BuildLineTable();
            DrawView();
            return true;
        case Cmd::ScrollBarChanged:
            if (!SetPosition(event.info.Number())) {
                SendScrollValue();
                return false;
            }
            // The bar can point into the middle of a line. One line down and one back up ends
            // where a line begins, because lines above are measured from the start of their
            // physical line.
            if (displayMode == DisplayMode::Text) {
                LinesForward(1);
                LinesBack(1);
            }
            BuildLineTable();
            DrawView();
            return false;
        case Cmd::NextCodePage:
            translation.SetCodePage(translation.codePage == CodePage::Dos       ? CodePage::Windows
                                    : translation.codePage == CodePage::Windows ? CodePage::Koi8
                                                                                : CodePage::Dos);
            DrawView();
            return false;
        default: return false;
    }
}

void TFileViewer::NextDisplayMode() {
    switch (displayMode) {
        case DisplayMode::Text:
            displayMode = DisplayMode::Hex;
            hexDigitsSide = true;
            break;
        case DisplayMode::Hex:
        case DisplayMode::Sector: displayMode = DisplayMode::Dump; break;
        case DisplayMode::Dump:
            displayMode = DisplayMode::Text;
            HideCursor();
            break;
    }
    UpdateBytesPerLine();
    BuildLineTable();
    DrawView();
}

bool TFileViewer::HandleKey(TEvent& event) {
    // Ctrl+K and Ctrl+Q each wait for one more key, which is used up whatever it is. Ctrl+K and
    // then 3 puts the command for setting bookmark 3; a key that is no digit from 1 to 9 just ends
    // the wait.
    if (ctrlKPending || ctrlQPending) {
        const char digit = event.CharCode();
        const bool setting = ctrlKPending;
        ctrlKPending = ctrlQPending = false;
        if (digit >= '1' && digit <= '9') {
            PutCommand((setting ? Cmd::SetBookmark1 : Cmd::GoToBookmark1) + (digit - '1'));
        }
        return true;
    }
    const bool text = displayMode == DisplayMode::Text;
    const bool hex = displayMode == DisplayMode::Hex || displayMode == DisplayMode::Sector;
    const int pageRows = std::max(size.y - 1, 1);
    const int lastColumn = LastHexColumn();
    const app::ViewerSettings& settings = app::GetViewerSettings();
    switch (event.keyCode) {
        case Key::Up:
            if (hex) {
                // The cursor may step off the view here, to row -1 or, going down, below the last
                // one; bringing it back is left to the drawing.
                --cursorRow;
                DrawView();
            } else {
                LinesBack(1);
            }
            return true;
        case Key::Down:
            if (hex) {
                ++cursorRow;
                DrawView();
            } else {
                LinesForward(1);
            }
            return true;
        case Key::PgUp:
            LinesBack(pageRows);
            if (top == 0 && bufPos == 0 && scrollBar) scrollBar->SetValue(0);
            return true;
        case Key::PgDn: LinesForward(pageRows); return true;
        case Key::Space:
            // Leaving the switch lets a blank be typed as a character in Hex, at the end of this
            // method.
            if (hex) break;
            LinesForward(pageRows);
            return true;
        case Key::Left:
            if (!text && !hex) {
                leftColumn = std::max(leftColumn - 1, 0);
            } else if (hex) {
                if (--cursorCol < 0) {
                    cursorCol = lastColumn;
                    --cursorRow;
                }
            } else {
                leftColumn = std::max(leftColumn - 1, 0);
            }
            DrawView();
            return true;
        case Key::Right:
            if (hex) {
                if (++cursorCol > lastColumn) {
                    cursorCol = 0;
                    ++cursorRow;
                }
            } else if (leftColumn < kRightLimit - size.x) {
                ++leftColumn;
            }
            DrawView();
            return true;
        case Key::Home:
            if (hex) {
                cursorCol = 0;
            } else {
                leftColumn = 0;
            }
            DrawView();
            return true;
        case Key::End:
            if (hex) {
                cursorCol = lastColumn;
            } else {
                int longest = 0;
                for (int row = 0; row < size.y; ++row)
                    longest = std::max(longest, lineTable[static_cast<std::size_t>(row)].length);
                leftColumn = std::max(0, longest - size.x);
            }
            DrawView();
            return true;
        case Key::CtrlLeft:
            if (text) {
                leftColumn = leftColumn < kWideStep ? 0 : leftColumn - kWideStep;
            } else if (top > 0) {
                --top;
                BuildLineTable();
            } else if (bufPos > 0) {
                // At the start of the window there is no byte before the top, so an earlier window
                // is asked for, from up to 100 bytes further back. From 5000 that is 4900, and
                // `top` then becomes the offset of byte 4999, one before the byte shown so far.
                const DrawLock lock(owner);
                const std::int64_t shown = ShownPosition();
                if (SetPosition(shown - std::min<std::int64_t>(shown, 100))) {
                    top = static_cast<int>(shown - 1 - bufPos);
                    BuildLineTable();
                }
            }
            DrawView();
            return true;
        case Key::CtrlRight:
            if (text) {
                if (leftColumn < kRightLimit + 1 - kWideStep - size.x) leftColumn += kWideStep;
            } else if (ShownPosition() + 1 < fileSize) {
                const DrawLock lock(owner);
                // While more than 1024 bytes of the window lie beyond the new top, moving `top` is
                // enough. Nearer the end SetPosition takes over, so that the rows below do not run
                // out of bytes. In a full window of 32768 bytes that happens past offset 31743.
                if (top + 1 < static_cast<int>(buffer.size()) - 1024) {
                    ++top;
                    BuildLineTable();
                } else {
                    SetPosition(ShownPosition() + 1);
                }
            }
            DrawView();
            return true;
        case Key::CtrlHome:
            if (hex) {
                cursorRow = 0;
                DrawView();
                return true;
            }
            [[fallthrough]];
        case Key::CtrlPgUp:
            foundPos = 0;
            if (!SetPosition(0)) return true;
            cursorCol = displayMode == DisplayMode::Sector ? 10 : 0;
            cursorRow = 0;
            leftColumn = 0;
            DrawView();
            return true;
        case Key::CtrlEnd:
            if (hex) {
                cursorRow = size.y - 1;
                DrawView();
                return true;
            }
            [[fallthrough]];
        case Key::CtrlPgDn:
            foundPos = fileSize;
            GoToEnd();
            return true;
        case Key::Tab:
            if (displayMode != DisplayMode::Hex) return true;
            hexDigitsSide = !hexDigitsSide;
            // The cursor stays on its byte: column 5 among the characters becomes 10 among the
            // digits, and 10 or 11 comes back as 5.
            cursorCol = hexDigitsSide ? cursorCol * 2 : cursorCol / 2;
            DrawView();
            return true;
        case Key::Esc:
            if (!embedded) PutCommand(Cmd::Close);
            return !embedded;
        case Key::Enter:
        case Key::F3: {
            if (embedded) return false;
            const auto action = event.keyCode == Key::Enter ? settings.useEnterInViewer : settings.useF3InViewer;
            if (IsOn(action, app::ViewerKeyAction::Close)) {
                PutCommand(Cmd::Close);
                return true;
            }
            if (IsOn(action, app::ViewerKeyAction::NextMode)) {
                if (owner) SendCommand(owner, Cmd::NextDisplayMode);
                return true;
            }
            return false;
        }
        case Key::CtrlK: ctrlKPending = true; return true;
        case Key::CtrlQ: ctrlQPending = true; return true;
        default: break;
    }
    const auto code = static_cast<unsigned>(event.keyCode);
    // The codes of neighbouring digits lie 0x100 apart, so the shift turns the distance from the
    // first into 0 to 8. A code in the range whose low byte is not zero is some other key.
    if (code >= static_cast<unsigned>(Key::Alt1) && code <= static_cast<unsigned>(Key::Alt9) && (code & 0xFF) == 0) {
        PutCommand(Cmd::SetBookmark1 + static_cast<int>((code - static_cast<unsigned>(Key::Alt1)) >> 8));
        return true;
    }
    if (code >= static_cast<unsigned>(Key::Ctrl1) && code <= static_cast<unsigned>(Key::Ctrl9) && (code & 0xFF) == 0) {
        PutCommand(Cmd::GoToBookmark1 + static_cast<int>((code - static_cast<unsigned>(Key::Ctrl1)) >> 8));
        return true;
    }
    const char character = event.CharCode();
    // Without the cast, characters from 0x80 up would be negative where `char` is signed, and
    // could not be typed.
    if (static_cast<std::uint8_t>(character) >= 0x20 && displayMode == DisplayMode::Hex) {
        TypeHex(character);
        return true;
    }
    return false;
}

// A held button scrolls toward its side, the faster the nearer the edge.
void TFileViewer::TrackMouse(TEvent& event) {
    MouseState& mouse = Mouse();
    const MouseState saved = mouse;
    const int half = std::max(size.y / 2, 1);
    do {
        const TPoint point = MakeLocal(event.where);
        const int distance = std::abs(half - point.y);
        if (distance == 0 || !MouseInView(event.where)) {
            // On the middle row or outside the view nothing scrolls, but `continue` goes on to the
            // loop's condition, which waits for the next event. Scrolling resumes when the pointer
            // comes back.
            mouse.autoRepeatDelay = 0;
            continue;
        }
        // The delay shrinks with the distance from the middle row, also for sideways scrolling. In
        // a view of 24 rows, `half` is 12: row 9 waits 6 - 18 / 12 = 5 ticks, row 6 waits 3 and
        // row 0 none.
        mouse.autoRepeatDelay = std::max(kSlowestScroll - distance * kSlowestScroll / half, 0);
        Key key = Key::Down;
        if (point.x < size.x / 4) {
            key = Key::Left;
        } else if (point.x >= size.x * 3 / 4) {
            key = Key::Right;
        } else if (point.y < half) {
            key = Key::Up;
        }
        // The step goes through HandleEvent as an arrow key, so holding the button does in each
        // mode what the arrow does, such as moving the hexadecimal cursor.
        TEvent step = TEvent::OfKey(key);
        HandleEvent(step);
    } while (WaitMouseEvent(event, kMouseHeld));
    mouse.repeatDelay = saved.repeatDelay;
    mouse.autoRepeatDelay = saved.autoRepeatDelay;
    ClearEvent(event);
}

void TFileViewer::GoToPlace() {
    if (displayMode == DisplayMode::Text) {
        Dlg::GoToLineData data;
        if (ExecResource(Dlg::GoToLine, data) != Cmd::Ok) return;
        const std::optional<std::int64_t> line = ParseInt(data.line);
        if (!line || !stream_) return;
        // The search for the line reads through the same stream that fills the window, so its
        // place is noted and restored. Reset comes before Seek because the search may have left
        // the stream in error at its end.
        const std::int64_t at = stream_->GetPos();
        const std::optional<std::int64_t> offset = FindLineOffset(*stream_, *line);
        stream_->Reset();
        stream_->Seek(at);
        if (!offset || !SetPosition(*offset)) return;
        BuildLineTable();
        DrawView();
        return;
    }
    Dlg::GoToPositionData data;
    if (ExecResource(Dlg::GoToPosition, data) != Cmd::Ok) return;
    // The sign in front has the number read as hexadecimal, so an entry of 100 means byte 256. A
    // place past the end becomes the last byte, or 0 in an empty file.
    const std::optional<std::int64_t> target = ParseInt("$" + data.position);
    if (!target || *target < 0) return;
    std::int64_t position = std::min(*target, std::max<std::int64_t>(fileSize - 1, 0));
    // The rows keep their column of the file; the cursor stands on the target.
    int column = 0;
    // With 16 bytes a line and 37 at the top, rows begin at 5 past a multiple of 16. For target
    // 100 the loop steps back 15 bytes to 85, and the cursor goes to column 30 among the digits or
    // 15 among the characters.
    const std::int64_t alignment = ShownPosition() % bytesPerLine;
    while (position > 0 && position % bytesPerLine != alignment) {
        --position;
        column += hexDigitsSide ? 2 : 1;
    }
    if (!SetPosition(position)) return;
    cursorCol = column;
    cursorRow = 0;
    BuildLineTable();
    DrawView();
}

bool TFileViewer::ConfirmEditingCopy() { return MessageBoxId(Text::EditCopyOfOther, {}, kConfirmationBox) == Cmd::Yes; }

void TFileViewer::OpenInEditor() {
    if (fileName.empty() || fileName == " ") return;
    if (titleNamesOther && !ConfirmEditingCopy()) return;
    if (SaveChanges()) return;
    if (title != fileName) {
        app::OpenCopyInEditor(fileName);
    } else {
        app::OpenEditor(app::EditorChoice::Usual, fileName);
    }
    if (stream_) {
        const std::int64_t at = stream_->GetPos();
        const std::int64_t line = LineNumberAt(*stream_, ShownPosition());
        stream_->Reset();
        stream_->Seek(at);
        if (Application()) SendCommand(Application(), Cmd::GoToLineNumber, line);
    }
    if (owner && dynamic_cast<TWindow*>(owner) && !embedded) SendCommand(owner, Cmd::Close);
}

void TFileViewer::ToggleBookmark(int number) {
    app::ViewerBookmark& mark = bookmarks[static_cast<std::size_t>(number) - 1];
    // The cursor goes into one number: row 3, column 10 gives 778, which GoToBookmark takes apart
    // again. A mark is removed when place and cursor both match; one that is set elsewhere is
    // moved after asking. A negative position means the mark is free.
    const app::ViewerBookmark here{cursorRow * 256 + cursorCol, ShownPosition()};
    if (mark.position >= 0 && mark == here) {
        mark = {};
    } else {
        if (mark.position >= 0 && MessageBoxId(Text::AskMoveBookmark, {}, kConfirmationBox) != Cmd::Yes) return;
        mark = here;
    }
    DrawView();
}

void TFileViewer::GoToBookmark(int number) {
    const app::ViewerBookmark& mark = bookmarks[static_cast<std::size_t>(number) - 1];
    if (mark.position < 0 || !SetPosition(mark.position)) return;
    cursorCol = mark.cursorKey % 256;
    cursorRow = (mark.cursorKey / 256) % 256;
    hexDigitsSide = true;
    BuildLineTable();
    DrawView();
}

void TFileViewer::TypeHex(char character) {
    if (readOnly || buffer.empty()) return;
    // On the digits side two columns make a byte: with `top` 32, 16 bytes a line, row 2 and column
    // 7, this is 32 + 32 + 3 = 67. The check after it catches a cursor beyond the last byte held.
    const int index = top + cursorRow * bytesPerLine + cursorCol / (hexDigitsSide ? 2 : 1);
    if (index < 0 || index >= static_cast<int>(buffer.size())) return;
    if (titleNamesOther) {
        // Once confirmed, this is not asked again, since the flag is then lowered. The emptied
        // title is what later makes SaveChanges ask for a new name instead of writing to the file
        // shown.
        if (!ConfirmEditingCopy()) return;
        titleNamesOther = false;
        title.clear();
        if (auto* window = dynamic_cast<TWindow*>(owner)) {
            window->title = GetString(Text::ViewerTitle);
            window->DrawView();
        }
    }
    std::uint8_t& byte = buffer[static_cast<std::size_t>(index)];
    if (hexDigitsSide) {
        const std::optional<int> digit = HexDigitValue(character);
        if (!digit) return;
        // An even column is the high digit. Typing 7 on a byte 0x3A makes it 0x7A there and 0x37
        // on the odd column.
        byte = cursorCol % 2 == 0 ? static_cast<std::uint8_t>((byte & 0x0F) | (*digit << 4))
                                  : static_cast<std::uint8_t>((byte & 0xF0) | *digit);
    } else {
        byte = static_cast<std::uint8_t>(translation.FromScreen(character));
    }
    modified = true;
    // A made-up Right key moves the cursor on, wrapping to the next row after the last column, and
    // redraws the view.
    TEvent right = TEvent::OfKey(Key::Right);
    HandleEvent(right);
}

// Edits live in the held window until this writes them, so callers settle them here before the
// window is replaced or closed. False means go on, which includes having nothing to save.
bool TFileViewer::SaveChanges() {
    if (buffer.empty() || !stream_ || !stream_->Ok() || !modified) return false;
    const CommandId answer = MessageBoxId(Text::AskSaveChanges, {}, {BoxKind::Confirmation, kYesNoCancel});
    if (answer == Cmd::Cancel) return true;
    if (answer == Cmd::No) {
        modified = false;
        ReadWindow();
        DrawView();
        return false;
    }
    // A copy of another file that the user chose to edit is saved under a name of the user's choice. A stream that a
    // tool gave, such as the sectors of a disk, takes the edits itself.
    if (title.empty()) {
        HistoryAdd(kCopyHistory, NamePartOfTitle());
        const std::string name = ExecFileDialog(kAllFiles, GetString(Text::SaveAsTitle), GetString(Text::SaveNameLabel),
                                                tui::kSaveFileButtons, kCopyHistory);
        // Giving no name, or a copy that failed, counts as a cancel: the caller stops and the
        // edits stay in the window.
        if (name.empty() || !CopyToFile(name)) return true;
        // The copy holds the stream as it was; the edits go into it as into any file.
        fileName = title = name;
        // WriteBack goes by `fileName` and the kind of `stream_`, so both must point to the new
        // file before it runs.
        stream_ = std::make_unique<TDosStream>(fileName, StreamMode::Read);
        if (owner) owner->DrawView();
    }
    // A failed write stops the caller as well. `modified` stays set, so saving can be tried again.
    if (!WriteBack()) return true;
    modified = false;
    TellPanelsOfChange(GetDirPart(fileName));
    return false;
}

std::string TFileViewer::NamePartOfTitle() const {
    const auto colon = title.find(':');
    return GetFileName(colon == std::string::npos ? title : std::string_view(title).substr(colon + 1));
}

// Writes the held window back where it came from. False, with the edits kept, when that failed.
bool TFileViewer::WriteBack() {
    auto* file = dynamic_cast<TDosStream*>(stream_.get());
    if (!file) {
        stream_->Seek(bufPos);
        stream_->Write(buffer);
        const bool written = stream_->Ok();
        stream_->Reset();
        return written;
    }
    // The reading stream is given up first, so that the file is not held open by it while
    // attributes change and the writer works. It is opened again below whether or not the write
    // succeeded.
    stream_.reset();
    // A read-only file is made writable for the write, and read-only again after it.
    const host::Result<FileAttrs> attributes = GetFileAttr(fileName);
    // True when the attribute was there and could be taken off, so that the restoring step below
    // puts back nothing this method did not change.
    const bool lifted = attributes && attributes->Has(FileAttr::ReadOnly) &&
                        static_cast<bool>(SetFileAttr(fileName, attributes->Without(FileAttr::ReadOnly)));
    bool written = false;
    host::DosError error = host::DosError::None;
    {
        TDosStream writer(fileName, StreamMode::ReadWrite);
        // A file that has shrunk since it was read would grow again by the old bytes.
        if (writer.Ok() && writer.GetSize() >= bufPos + std::ssize(buffer)) {
            writer.Seek(bufPos);
            writer.Write(buffer);
            // The result of Close counts, because a write held in a buffer may fail as late as
            // this. The inner block ends the writer before the attributes are restored and the
            // file is opened again.
            written = writer.Close();
        }
        error = writer.FileError();
    }
    if (lifted) (void)SetFileAttr(fileName, *attributes);
    stream_ = std::make_unique<TDosStream>(fileName, StreamMode::Read);
    if (!written) ShowWriteFailure(fileName, error);
    return written;
}

void TFileViewer::SaveCopy() {
    if (!stream_ || !stream_->Ok()) return;
    HistoryAdd(kCopyHistory, NamePartOfTitle());
    const std::string name = ExecFileDialog(kAllFiles, GetString(Text::SaveAsTitle), GetString(Text::SaveNameLabel),
                                            tui::kSaveFileButtons, kCopyHistory);
    if (!name.empty()) CopyToFile(name);
}

bool TFileViewer::CopyToFile(const std::string& name) {
    if (!stream_) return false;
    if (auto* file = dynamic_cast<TDosStream*>(stream_.get()); file && IsSameFile(file->Path(), name)) {
        ShowError(Text::CopyOntoItself, name);
        return false;
    }
    const bool translate = translation.ChangesBytes() && Confirm(Text::TranslateCopy);
    bool append = false;
    if (FileExists(name)) {
        const CommandId answer = MessageBoxId(Text::AskReplaceFile, {name}, {BoxKind::Confirmation, kYesAppendCancel});
        if (answer != Cmd::Yes && answer != Cmd::Ok) return false;
        append = answer == Cmd::Ok;
    }
    // The copy takes the name only when it is whole, also when it is added to what the file holds.
    TDosStream target(name, StreamMode::Replace);
    bool copied = target.Ok();
    // Appending builds a whole new file: the old contents go in first and the viewer's stream
    // after them. The old file can still be read under its name because the target has not yet
    // taken it.
    if (copied && append) {
        TDosStream old(name, StreamMode::Read);
        copied = old.Ok() && target.CopyFrom(old, old.GetSize()) && old.Ok();
    }
    if (!copied) {
        ShowWriteFailure(FormatNameColumn(name, 40), target.FileError());
        return false;
    }
    {
        const auto message = ShowMessageWindow("\n\n\x03" + GetString(Text::WritingFile));
        const std::int64_t at = stream_->GetPos();
        stream_->Seek(0);
        if (translate) {
            std::vector<std::uint8_t> block(4096);
            while (copied && !stream_->Eof()) {
                block.resize(4096);
                block.resize(stream_->ReadSome(block));
                XlatBuffer(block, translation.xltTable);
                target.Write(block);
                copied = stream_->Ok() && target.Ok();
            }
        } else {
            copied = target.CopyFrom(*stream_, stream_->GetSize());
        }
        copied = copied && stream_->Ok();
        stream_->Reset();
        stream_->Seek(at);
    }
    // Close stands on the left so that it runs after a failed copy too; the other way round, `&&`
    // would skip it.
    copied = target.Close() && copied;
    if (!copied) ShowWriteFailure(FormatNameColumn(name, 40), target.FileError());
    NotifyDirChanged(name);
    return copied;
}

void TFileViewer::SearchDialog() {
    if (LowMemory()) return;
    ViewerSearchState& search = ViewerSearch();
    Dlg::ViewerSearchData data{.text = search.text};
    if (search.caseSensitive) data.options.Set(Dlg::ViewerSearchData::Options::CaseSensitive);
    if (search.wholeWords) data.options.Set(Dlg::ViewerSearchData::Options::WholeWords);
    if (search.allCodePages) data.options.Set(Dlg::ViewerSearchData::Options::AllCodePages);
    data.direction =
        search.backward ? Dlg::ViewerSearchData::Direction::Backward : Dlg::ViewerSearchData::Direction::Forward;
    if (ExecResource(Dlg::ViewerSearch, data) == Cmd::Cancel) return;
    search.text = data.text;
    search.caseSensitive = data.options.Has(Dlg::ViewerSearchData::Options::CaseSensitive);
    search.wholeWords = data.options.Has(Dlg::ViewerSearchData::Options::WholeWords);
    search.allCodePages = data.options.Has(Dlg::ViewerSearchData::Options::AllCodePages);
    // Setting both alike tells SearchAgain that the direction has not turned, so it does not shift
    // the start.
    search.backward = search.lastBackward = data.direction == Dlg::ViewerSearchData::Direction::Backward;
    // A place before the screen is moved by SearchAgain to the first byte shown, so a new search
    // starts there.
    foundPos = 0;
    SearchAgain(false);
}

void TFileViewer::SearchAgain(bool reverse) {
    ViewerSearchState& search = ViewerSearch();
    if (search.text.empty() || !stream_) return;
    const auto length = static_cast<std::int64_t>(search.text.size());
    if (foundPos < 0) foundPos = 0;
    const std::int64_t secondLine =
        lineTable.size() > 1 && lineTable[1].start >= 0 ? bufPos + lineTable[1].start : ShownPosition() + bytesPerLine;
    // A place outside the top line, give or take a byte, is dropped, and the search starts from
    // the top of the screen. With 1000 at the top and the second line at 1080, 1075 is kept and
    // 1082 becomes 1000.
    if (foundPos < ShownPosition() || foundPos > secondLine + 1) foundPos = ShownPosition();
    const bool backward = reverse != search.backward;
    if (backward != search.lastBackward) {
        // A match at 100 of 5 characters leaves 101 after a forward search and 104 after a
        // backward one. Turning round converts one into the other, 101 + 3 or 104 - 3, so that the
        // search goes on as if the match had been found in the new direction.
        foundPos += backward ? length - 2 : 2 - length;
        foundPos = std::max<std::int64_t>(foundPos, 0);
        search.lastBackward = backward;
    }
    const XlatTable table = translation.xltTable;
    const std::int64_t at = stream_->GetPos();
    TProgram* program = Application();
    // Read once, so that the calls of SuspendIdle and ResumeIdle stay paired even if the setting
    // changes during the search.
    const bool keepIdle = app::GetSystemSettings().multitask.Has(app::MultitaskOption::IdleWhileSearching);
    if (program && !keepIdle) program->SuspendIdle();
    const SearchResult result = SearchStreamWithProgress(*stream_, {.pattern = search.text,
                                                                    .start = foundPos,
                                                                    .caseSensitive = search.caseSensitive,
                                                                    .wholeWords = search.wholeWords,
                                                                    .backward = backward,
                                                                    .allCodePages = search.allCodePages,
                                                                    .table = &table});
    if (program && !keepIdle) program->ResumeIdle();
    stream_->Reset();
    stream_->Seek(at);
    if (!result.position) {
        // The next search turns -1 into 0 and from there into the first byte shown. A cancelled
        // search ends the same way, without the message.
        foundPos = -1;
        if (!result.cancelled) MessageBoxId(Text::SearchTextNotFound, {}, kInformationBox);
        return;
    }
    foundPos = *result.position;
    const std::int64_t alignment = ShownPosition() % bytesPerLine;
    // Asking for a place 256 bytes before the match leaves bytes in front of it, in which the
    // start of its line or row is then looked for. The alignment is taken before this, as it
    // depends on the top of the screen.
    if (!SetPosition(foundPos - 256)) return;
    const int found = static_cast<int>(foundPos - bufPos);
    if (displayMode == DisplayMode::Text) {
        // The line above one that would begin just after the match's first byte is the line that
        // holds it: for a match at 310 in a line from 300, the question is put for 311 and gives
        // 300.
        top = ScreenLineAbove(found + 1);
    } else {
        top = found;
        while (top > 0 && (bufPos + top) % bytesPerLine != alignment) --top;
    }
    BuildLineTable();
    // Raised for this one drawing, so the mark is gone at the next. `foundPos` moves on after it,
    // as the drawing needs the match's own place.
    showFound = true;
    DrawView();
    showFound = false;
    foundPos += backward ? length - 1 : 1;
}

void TFileViewer::GoToEnd() {
    if ((buffer.empty() && fileSize > 0) || SaveChanges()) return;
    // `top` stands at or past the end of the window for a while and names no byte to show, so
    // drawing waits until the lines have been counted back.
    const DrawLock lock(owner);
    const std::int64_t alignment = ShownPosition() % bytesPerLine;
    SetPosition(fileSize);
    top = static_cast<int>(buffer.size());
    // The rows keep their column of the file, so the last one may be short: it must come into view too.
    if (displayMode == DisplayMode::Hex) {
        while ((bufPos + top) % bytesPerLine != alignment) ++top;
    }
    LinesBack(size.y + 3);
    LinesForward(3);
    BuildLineTable();
    if (displayMode == DisplayMode::Hex) {
        // With 16 bytes a line this is column 30, the high digit of the row's last byte, or 15
        // among the characters. A short last row ends before that, which is settled below once the
        // row is known.
        cursorCol = hexDigitsSide ? bytesPerLine * 2 - 2 : bytesPerLine - 1;
        cursorRow = 0;
        for (int row = 0; row + 1 < size.y && lineTable[static_cast<std::size_t>(row) + 1].start >= 0; ++row) {
            cursorRow = row + 1;
        }
        // On the last byte's high digit; the window is locked, so drawing cannot do it now.
        KeepHexCursorInView();
        if (hexDigitsSide && cursorCol % 2 != 0) --cursorCol;
    }
    DrawView();
}

}  // namespace editor
