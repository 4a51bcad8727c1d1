#include "comm/phone/phone_book.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "app/directories.h"
#include "app/settings/ini_settings.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/ini_file.h"
#include "core/streams/file_stream.h"
#include "resources/comm/phone_book.h"
#include "tui/program/message_box.h"
#include "tui/resources/strings.h"

namespace comm {
namespace {

// QV.PHN. A book is written compact when it holds at most `kMostCompactItems` items: its type mark, the count, limit
// and delta (16 bits each), the items each after its own type mark, and a byte that allows duplicates. A larger book
// is framed as a stored object: the object marker and the book's type, the count, limit and delta (32 bits each), each
// item framed by the marker, its type and the object trailer, the duplicates byte and the trailer. A group's entries
// follow it as a book of their own, in either form.
constexpr std::uint16_t kBookType = 5331;
constexpr std::uint16_t kEntryType = 7330;
constexpr std::uint16_t kGroupType = 8330;
constexpr std::uint16_t kObjectMarker = 0x7C1B;
constexpr std::uint16_t kObjectTrailer = 0x005D;
constexpr std::size_t kMostCompactItems = 16380;
constexpr std::uint16_t kBookDelta = 10;
constexpr std::size_t kReadBuffer = 1024;
// A stored group name may be longer than a new one: the stored field of a group name is that of an entry.
constexpr std::size_t kMaxStoredString = 255;
// Each item takes at least its type mark and four length bytes: a larger count is damage.
constexpr std::int64_t kLeastItemSize = 6;
constexpr std::string_view kSettingsSection = "Communications";

std::string BookFile() { return core::MatchCase(app::StartDirectory() + "QV.PHN"); }

bool ReadString(core::TStream& stream, std::string& text, std::size_t max) {
    text = stream.ReadStr();
    return stream.Ok() && text.size() <= max;
}

void WriteString(core::TStream& stream, std::string_view text) { stream.WriteStr(text.substr(0, kMaxStoredString)); }

bool ReadEntryBody(core::TStream& stream, TPhoneEntry& entry) {
    return ReadString(stream, entry.number, TPhoneEntry::kMaxNumber) &&
           ReadString(stream, entry.name, TPhoneEntry::kMaxName) &&
           ReadString(stream, entry.note1, TPhoneEntry::kMaxNote) &&
           ReadString(stream, entry.note2, TPhoneEntry::kMaxNote);
}

// Where a book is in its reading or writing: its form and the number of its items.
struct BookForm {
    bool framed = false;
    std::size_t count = 0;
};

std::optional<BookForm> ReadBookStart(core::TStream& stream) {
    BookForm form;
    const auto mark = stream.Read<std::uint16_t>();
    if (mark == kObjectMarker) {
        if (stream.Read<std::uint16_t>() != kBookType) return std::nullopt;
        const auto count = stream.Read<std::int32_t>();
        stream.Read<std::int32_t>();  // limit and delta are only the collection's growth
        stream.Read<std::int32_t>();
        if (count < 0) return std::nullopt;
        form = {.framed = true, .count = static_cast<std::size_t>(count)};
    } else if (mark == kBookType) {
        form.count = stream.Read<std::uint16_t>();
        stream.Read<std::uint16_t>();
        stream.Read<std::uint16_t>();
    } else {
        return std::nullopt;
    }
    if (!stream.Ok() || form.count > static_cast<std::size_t>(stream.Remaining() / kLeastItemSize)) return std::nullopt;
    return form;
}

std::uint16_t ReadItemStart(core::TStream& stream, const BookForm& form) {
    if (form.framed && stream.Read<std::uint16_t>() != kObjectMarker) return 0;
    return stream.Read<std::uint16_t>();
}

bool ReadItemEnd(core::TStream& stream, const BookForm& form) {
    return !form.framed || stream.Read<std::uint16_t>() == kObjectTrailer;
}

bool ReadBookEnd(core::TStream& stream, const BookForm& form) {
    stream.Read<std::uint8_t>();
    return ReadItemEnd(stream, form) && stream.Ok();
}

BookForm WriteBookStart(core::TStream& stream, std::size_t count) {
    const BookForm form{.framed = count > kMostCompactItems, .count = count};
    const std::size_t limit = std::max<std::size_t>(count, kBookDelta);
    if (form.framed) {
        stream.Write<std::uint16_t>(kObjectMarker);
        stream.Write<std::uint16_t>(kBookType);
        stream.WriteChecked<std::int32_t>(count);
        stream.WriteChecked<std::int32_t>(limit);
        stream.Write<std::int32_t>(kBookDelta);
    } else {
        stream.Write<std::uint16_t>(kBookType);
        stream.WriteChecked<std::uint16_t>(count);
        stream.WriteChecked<std::uint16_t>(limit);
        stream.Write<std::uint16_t>(kBookDelta);
    }
    return form;
}

void WriteItemStart(core::TStream& stream, const BookForm& form, std::uint16_t type) {
    if (form.framed) stream.Write<std::uint16_t>(kObjectMarker);
    stream.Write<std::uint16_t>(type);
}

void WriteItemEnd(core::TStream& stream, const BookForm& form) {
    if (form.framed) stream.Write<std::uint16_t>(kObjectTrailer);
}

void WriteBookEnd(core::TStream& stream, const BookForm& form) {
    stream.Write<std::uint8_t>(1);
    WriteItemEnd(stream, form);
}

// A group's entries hold entries only; a group inside them is damage.
std::optional<std::vector<TPhoneEntry>> ReadEntries(core::TStream& stream, std::string_view password,
                                                    std::uint8_t mask) {
    const auto form = ReadBookStart(stream);
    if (!form) return std::nullopt;
    std::vector<TPhoneEntry> entries(form->count);
    for (TPhoneEntry& entry : entries) {
        if (ReadItemStart(stream, *form) != kEntryType || !ReadEntryBody(stream, entry) || !ReadItemEnd(stream, *form))
            return std::nullopt;
        for (std::string* text : {&entry.number, &entry.name, &entry.note1, &entry.note2})
            *text = ScramblePhoneText(password, *text, mask);
    }
    if (!ReadBookEnd(stream, *form)) return std::nullopt;
    return entries;
}

void WriteEntries(core::TStream& stream, const std::vector<TPhoneEntry>& entries, std::string_view password,
                  std::uint8_t mask) {
    const BookForm form = WriteBookStart(stream, entries.size());
    for (const TPhoneEntry& entry : entries) {
        WriteItemStart(stream, form, kEntryType);
        for (const std::string* text : {&entry.number, &entry.name, &entry.note1, &entry.note2})
            WriteString(stream, ScramblePhoneText(password, *text, mask));
        WriteItemEnd(stream, form);
    }
    WriteBookEnd(stream, form);
}

void ReadScramblingSettings(PhoneBookScrambling& scrambling) {
    const core::TIniFile ini(app::GetIniFileName());
    if (auto key = ini.FindProfileString(kSettingsSection, "PhoneBookKey"); key && !key->empty()) scrambling.key = *key;
    if (auto mask = ini.FindProfileString(kSettingsSection, "PhoneBookMask")) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(mask->data(), mask->data() + mask->size(), value);
        if (error == std::errc() && end == mask->data() + mask->size() && value <= 0xFF)
            scrambling.mask = static_cast<std::uint8_t>(value);
    }
}

}  // namespace

PhoneBookScrambling& GetPhoneBookScrambling() {
    static PhoneBookScrambling& scrambling = *[] {
        auto* read = new PhoneBookScrambling;
        ReadScramblingSettings(*read);
        return read;
    }();
    return scrambling;
}

std::string ScramblePhoneText(std::string_view key, std::string_view data, std::uint8_t mask) {
    std::string text(data);
    if (key.empty()) return text;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        const auto k = static_cast<std::uint8_t>(key[i % key.size()]);
        text[i - 1] = static_cast<char>(static_cast<std::uint8_t>(text[i - 1]) ^ k ^ (i & 0xFF) ^ mask);
    }
    return text;
}

bool IsUpEntry(const TPhoneEntry& entry) { return entry.name == kUpEntryName; }

TPhoneEntry UpEntry() {
    return {.name = std::string(kUpEntryName), .number = " ", .note1 = tui::GetString(Text::LeaveGroup)};
}

void SortGroups(std::vector<TPhoneGroup>& groups) {
    std::stable_sort(groups.begin(), groups.end(),
                     [](const TPhoneGroup& a, const TPhoneGroup& b) { return a.name < b.name; });
}

void SortEntries(std::vector<TPhoneEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const TPhoneEntry& a, const TPhoneEntry& b) {
        if (IsUpEntry(a) != IsUpEntry(b)) return IsUpEntry(a);
        return a.name < b.name;
    });
}

std::optional<std::vector<TPhoneGroup>> ReadPhoneBook(core::TStream& stream, const PhoneBookScrambling& scrambling) {
    const auto form = ReadBookStart(stream);
    if (!form) return std::nullopt;
    std::vector<TPhoneGroup> groups;
    for (std::size_t i = 0; i < form->count; ++i) {
        const auto mark = ReadItemStart(stream, *form);
        TPhoneGroup group;
        // The top level holds groups; an entry there has no place in the dialog and is kept out.
        if (mark == kEntryType) {
            TPhoneEntry stray;
            if (!ReadEntryBody(stream, stray) || !ReadItemEnd(stream, *form)) return std::nullopt;
            continue;
        }
        if (mark != kGroupType || !ReadString(stream, group.name, kMaxStoredString) ||
            !ReadString(stream, group.note1, TPhoneEntry::kMaxNote) ||
            !ReadString(stream, group.note2, TPhoneEntry::kMaxNote) ||
            !ReadString(stream, group.password, kMaxStoredString))
            return std::nullopt;
        group.password = ScramblePhoneText(scrambling.key, group.password, scrambling.mask);
        if (group.password.size() > TPhoneGroup::kMaxPassword) group.password.resize(TPhoneGroup::kMaxPassword);
        auto entries = ReadEntries(stream, group.password, scrambling.mask);
        if (!entries || !ReadItemEnd(stream, *form)) return std::nullopt;
        if (!entries->empty()) group.entries = std::move(*entries);
        groups.push_back(std::move(group));
    }
    if (!ReadBookEnd(stream, *form)) return std::nullopt;
    SortGroups(groups);
    return groups;
}

void WritePhoneBook(core::TStream& stream, const std::vector<TPhoneGroup>& groups,
                    const PhoneBookScrambling& scrambling) {
    const BookForm form = WriteBookStart(stream, groups.size());
    for (const TPhoneGroup& group : groups) {
        WriteItemStart(stream, form, kGroupType);
        WriteString(stream, group.name);
        WriteString(stream, group.note1);
        WriteString(stream, group.note2);
        WriteString(stream, ScramblePhoneText(scrambling.key, group.password, scrambling.mask));
        WriteEntries(stream, group.entries.value_or(std::vector<TPhoneEntry>{}), group.password, scrambling.mask);
        WriteItemEnd(stream, form);
    }
    WriteBookEnd(stream, form);
}

BookLoad LoadPhoneBook(std::vector<TPhoneGroup>& groups) {
    const std::string path = BookFile();
    groups.clear();
    if (!core::FileExists(path)) return BookLoad::Missing;
    core::TBufStream stream(path, core::StreamMode::Read, kReadBuffer);
    auto read = stream.Ok() ? ReadPhoneBook(stream, GetPhoneBookScrambling()) : std::nullopt;
    if (!read) return BookLoad::Unreadable;
    groups = std::move(*read);
    return BookLoad::Read;
}

bool SavePhoneBook(const std::vector<TPhoneGroup>& groups) {
    const std::string path = BookFile();
    // A new book is made for its owner's eyes only, and replacing it keeps that.
    if (!core::FileExists(path))
        if (auto created = core::OpenFile(path, host::OpenMode::CreatePrivate)) (void)(*created)->Close();
    core::TBufStream stream(path, core::StreamMode::Replace);
    WritePhoneBook(stream, groups, GetPhoneBookScrambling());
    if (stream.Close()) return true;
    tui::ShowError(Text::CannotSavePhoneBook, path);
    return false;
}

std::optional<TPhoneEntry> ParseImportLine(std::string_view line) {
    const auto isNumberChar = [](char c) {
        return (c >= '0' && c <= '9') || c == '(' || c == ')' || c == ',' || c == '-' || c == 'W' || c == 'w';
    };
    // Positions count from 1, as the first character cannot begin a number: it needs a blank before it.
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i])) || line[i - 1] != ' ') continue;
        std::size_t end = i;
        while (end < line.size() && isNumberChar(line[end])) ++end;
        if (end - i < 3) continue;
        std::string_view name = line.substr(0, i);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        // What does not fit an entry is left out rather than cut.
        if (name.empty() || name.size() > TPhoneEntry::kMaxName || end - i > TPhoneEntry::kMaxNumber)
            return std::nullopt;
        return TPhoneEntry{.name = std::string(name), .number = std::string(line.substr(i, end - i))};
    }
    return std::nullopt;
}

}  // namespace comm
