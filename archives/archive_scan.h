#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/streams/stream.h"
#include "core/time/dates.h"
#include "host/flags.h"
#include "host/process/job.h"

namespace archives {

// The bits of an entry's attribute byte. Formats that store DOS attributes pass them on, with the hidden bit taken
// out, so that `Encrypted` always means what it says.
enum class ArcAttr : std::uint8_t {
    ReadOnly = 0x01,
    Encrypted = 0x02,
    Continued = 0x04,  // from a previous volume
    Directory = 0x10,
    Archive = 0x20,
};
using ArcAttrs = host::Flags<ArcAttr>;

// A DOS attribute byte as an entry's attributes.
constexpr ArcAttrs FromDosAttributes(std::uint8_t dos) { return ArcAttrs::FromBits(dos).Without(ArcAttr::Encrypted); }

// One entry as a format's reader found it. The name is in the archive's own bytes, "/" or "\" between its parts.
struct ArcEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t packedSize = 0;
    core::PackedTime dateTime = 0;
    ArcAttrs attr;
};

enum class ArcStatus : std::uint8_t { Entry, End, Damaged };

// An entry of an HPK directory, which the detector reads from the end of the file.
struct HpkItem {
    std::uint32_t packedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t unixTime = 0;
    std::string name;
};

// What a format that only its own archiver can list asks to be run: a program that writes the listing to a file, and
// the action that imports it once the program is back.
struct ExternalLister {
    host::Job job;
    std::string restartAction;
};

// One archive being read: the stream, where its data begins, and what the detector leaves for the format's reader.
struct ArcScan {
    // `fileName` is the archive's DOS path, which formats that store no names of their own take theirs from.
    explicit ArcScan(core::TStream& archive, std::string fileName = {})
        : stream(archive), fileName(std::move(fileName)) {}

    // At the end of the data, with nothing gone wrong.
    bool AtEnd() const { return stream.Ok() && stream.Eof(); }

    // Goes on to the next header. One that does not lie behind the header just read would be read again and again,
    // so it counts as damage, which the next read reports.
    void MoveOn(std::int64_t headerStart, std::int64_t next) {
        if (next <= headerStart) return stream.Error(core::StreamStatus::SeekError);
        stream.Seek(next);
    }

    core::TStream& stream;
    std::string fileName;
    std::int64_t start = 0;
    ArcEntry entry;

    bool zipCentralMode = false;
    bool rarNewFormat = false;
    std::deque<HpkItem> hpkEntries;
    bool hpkEntriesDamaged = false;  // the directory ended before all its entries
    std::string dirPrefix;           // the directory that CHZ and LIM readers stand in
    std::optional<ExternalLister> lister;
};

// Readers of names and numbers that every format shares. A failed read leaves the stream failed, as the formats'
// own reads do.

// Bytes up to a zero byte, which is passed over; the first `keep` are kept, and reading stops after `limit`.
std::string ReadZeroEnded(core::TStream& stream, std::size_t keep, std::size_t limit = SIZE_MAX);
// A DOS date and time from their two words.
constexpr core::PackedTime DosTime(std::uint16_t date, std::uint16_t time) {
    return core::PackedTime{date} << 16 | time;
}

}  // namespace archives
