#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/streams/stream.h"

namespace comm {

// A name and a number of the phone book.
struct TPhoneEntry {
    static constexpr std::size_t kMaxName = 30;
    static constexpr std::size_t kMaxNumber = 100;
    static constexpr std::size_t kMaxNote = 50;

    std::string name;
    std::string number;
    std::string note1;
    std::string note2;
};

// A group of entries, which a password may lock. Its entries always begin with "..", which leads back.
struct TPhoneGroup {
    static constexpr std::size_t kMaxPassword = 15;

    std::string name;
    std::string note1;
    std::string note2;
    std::string password;
    std::optional<std::vector<TPhoneEntry>> entries;  // none until the group is first opened
    bool unlocked = false;                            // the password was given in this run; never stored

    bool Open() const { return password.empty() || unlocked; }
};

// The key that passwords are scrambled with, and the constant mixed into every byte. Neither hides anything from
// someone who has the program: the scrambling only keeps a casual look from reading the file.
struct PhoneBookScrambling {
    std::string key = "Korvalith";
    std::uint8_t mask = 0x5A;
};

PhoneBookScrambling& GetPhoneBookScrambling();

// Its own inverse; an empty key leaves the text as it is.
std::string ScramblePhoneText(std::string_view key, std::string_view data, std::uint8_t mask);

inline constexpr std::string_view kUpEntryName = "..";
bool IsUpEntry(const TPhoneEntry& entry);
TPhoneEntry UpEntry();

// The groups in the order of the book: ".." first, then by name.
void SortGroups(std::vector<TPhoneGroup>& groups);
void SortEntries(std::vector<TPhoneEntry>& entries);

// QV.PHN: a book of up to 16380 items in the compact form, a larger one framed. Reading checks every count and
// length, and fails on damage without a partial book.
std::optional<std::vector<TPhoneGroup>> ReadPhoneBook(core::TStream& stream, const PhoneBookScrambling& scrambling);
void WritePhoneBook(core::TStream& stream, const std::vector<TPhoneGroup>& groups,
                    const PhoneBookScrambling& scrambling);

enum class BookLoad { Read, Missing, Unreadable };
// QV.PHN in the start directory. A missing file is an empty book; an unreadable one is left alone, and saving over
// it is refused until it is mended or removed.
BookLoad LoadPhoneBook(std::vector<TPhoneGroup>& groups);
// Writes the book aside and puts it in place, readable by its owner only; false, after saying so, on failure.
bool SavePhoneBook(const std::vector<TPhoneGroup>& groups);

// The numbers that an imported line of text gives: "Front desk  8(095)123-45-67" is that name and number.
std::optional<TPhoneEntry> ParseImportLine(std::string_view line);

}  // namespace comm
