/*
 * Carries the colours between the screen's state and palette files. Reading first gathers a file
 * into a PaletteFile, whose missing parts stay empty, and only then does Apply change the
 * application palette, the dialog positions, the 16 colours and the blink flag. Writing puts the
 * same parts out in the same order, which the reader depends on. The positions have functions of
 * their own, as the desktop file holds them too.
 */
#include "app/palettes/palette_file.h"

#include <optional>

#include "app/directories.h"
#include "app/settings/configuration.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/screen/screen.h"
#include "core/screen/vga_palette.h"
#include "core/streams/file_stream.h"
#include "core/streams/memory_stream.h"
#include "resources/app/palettes.h"
#include "tui/colors/palette.h"
#include "tui/files/file_dialog.h"
#include "tui/files/file_menu.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"

using namespace core;
using namespace tui;

// A file holds the application palette and the colour dialog's positions, each behind a length byte. Then may follow
// "VGAP" with the 16 colours, and after those "BLNK" with the blink flag.

namespace app {
namespace {

constexpr std::string_view kMask = "*.PAL";
constexpr HistoryId kPaletteHistory = 125;
constexpr std::size_t kPaletteEntries = 228;
constexpr int kNameWidth = 50;
constexpr Attr kMissingEntry = '?';
constexpr std::string_view kVgaTag = "VGAP";
constexpr std::string_view kBlinkTag = "BLNK";

// The positions begin with the group and the number of groups.
constexpr std::size_t kIndexesHeader = 2;

// What a file leaves out stays as it is.
struct PaletteFile {
    std::string attributes;
    std::optional<ColorIndexes> indexes;
    std::optional<Palette16> colors;
    std::optional<bool> blinking;
};

std::string ColorsDirectory() { return WithSeparator(MatchCase(StartDirectory() + "COLORS")); }

std::string AskFileName(TextId title) {
    return ExecFileDialog(ColorsDirectory() + std::string(kMask), GetString(title), GetString(Text::FileNameLabel),
                          kSaveFileButtons, kPaletteHistory);
}

// True when the tag comes next with at least `size` bytes behind it. The length is checked first,
// so a short file is not read past its end: the blink part needs 4 + 1 = 5 bytes. A tag that
// differs has been consumed all the same, so no other tag can be tried at that place.
bool Follows(TStream& stream, std::string_view tag, std::size_t size) {
    return std::cmp_greater_equal(stream.Remaining(), tag.size() + size) && stream.ReadChars(std::ssize(tag)) == tag;
}

// The bytes 5, 2, 3, 7, 0, 4 mean a length of 5, group 2, and a count of 3 that is passed over, as
// the items 7, 0, 4 are simply what remains. Fewer than two bytes hold no positions, but they are
// still consumed.
std::optional<ColorIndexes> ReadIndexes(TStream& stream) {
    const std::vector<std::uint8_t> bytes = stream.ReadBytes(stream.Read<std::uint8_t>());
    if (bytes.size() < kIndexesHeader) return std::nullopt;
    return ColorIndexes{bytes.front(), {bytes.begin() + kIndexesHeader, bytes.end()}};
}

std::optional<PaletteFile> ReadPaletteFile(TStream& stream) {
    PaletteFile file{.attributes = stream.ReadStr()};
    if (!stream.Eof()) file.indexes = ReadIndexes(stream);
    // Only the parts up to here can make the file unreadable; what follows is optional.
    if (!stream.Ok()) return std::nullopt;

    if (PaletteBytes bytes; Follows(stream, kVgaTag, bytes.size())) {
        stream.Read(bytes);
        file.colors = PaletteFromBytes(bytes);
        // The blink flag is looked for only behind the colours, so a file cannot hold it without
        // them.
        if (Follows(stream, kBlinkTag, 1)) file.blinking = stream.Read<bool>();
    }
    return file;
}

void WritePaletteFile(TStream& stream) {
    stream.WriteStr(AsText(Colors().Current()));
    WritePaletteExtension(stream);
    stream.WriteChars(kVgaTag);
    stream.Write(ToBytes(Screen().palette));
    stream.WriteChars(kBlinkTag);
    stream.Write(Screen().blinking);
}

void Apply(const PaletteFile& file) {
    if (!file.attributes.empty()) {
        Colors().Current().assign(file.attributes.begin(), file.attributes.end());
        // The palette always ends up with 228 entries: a file with 200 gets 28 fillers, and a
        // longer one is cut.
        Colors().Current().resize(kPaletteEntries, kMissingEntry);
    }
    if (file.indexes) Colors().indexes = file.indexes;
    if (file.colors) {
        // The colours are remembered even when the palette is not in use; the display is set only
        // when it is.
        Screen().palette = *file.colors;
        if (Screen().usePalette) SetPalette16(*file.colors);
    }
    if (file.blinking) {
        Screen().blinking = *file.blinking;
        SetBlinking(*file.blinking);
    }
}

}  // namespace

void ReadPaletteExtension(TStream& stream) {
    if (auto indexes = ReadIndexes(stream)) Colors().indexes = std::move(indexes);
}

// Without positions an empty string is written, not nothing, so that the length byte is there for
// ReadIndexes, which takes it as none.
void WritePaletteExtension(TStream& stream) {
    std::string positions;
    if (const std::optional<ColorIndexes>& indexes = Colors().indexes) {
        positions = {static_cast<char>(indexes->group), static_cast<char>(indexes->items.size())};
        positions += AsText(indexes->items);
    }
    stream.WriteStr(positions);
}

void SavePaletteFile() {
    // The directory is made before the dialog asks for a name in it. A failure is passed over
    // here, since the save itself reports one.
    if (!GetFileInfo(ColorsDirectory())) static_cast<void>(MkDirEx(WithoutSeparator(ColorsDirectory())));
    const std::string path = AskFileName(Text::SavePaletteTitle);
    if (path.empty()) return;
    if (GetFileInfo(path) && !Confirm(Text::ReplacePaletteFile, FitName(path, kNameWidth))) return;

    // The contents are put together in memory, so a stream that fails leaves an existing file
    // alone.
    TMemoryStream stream;
    WritePaletteFile(stream);
    if (!stream.Ok() || !SaveFile(path, AsText(stream.Bytes()))) return FileMessageBox(path);
    NotifyDirChanged(path);
}

void LoadPaletteFile() {
    const FileMenuChoice choice =
        SelectFileFromMenu({.directory = ColorsDirectory(), .masks = std::string(kMask), .offerOther = true});
    // An empty path, from the menu or from the dialog behind its "other" entry, means that nothing
    // was chosen.
    const bool other = choice.kind == FileMenuChoice::Kind::Other;
    const std::string path = other ? AskFileName(Text::LoadPaletteTitle) : choice.path;
    if (!path.empty()) LoadPalette(path);
}

void LoadPalette(std::string_view path) {
    TBufStream stream(path, StreamMode::Read);
    const std::optional<PaletteFile> file = ReadPaletteFile(stream);
    if (!file) return ShowError(Text::NoPaletteFile, FitName(path, kNameWidth));
    Apply(*file);
    SaveConfig();
    if (Application()) Application()->Repaint();
}

}  // namespace app
