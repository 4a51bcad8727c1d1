/*
 * Reads text line by line, picks out UUE data and the keyword lines around it, and writes the
 * decoded bytes to files. HandleLine sorts the lines: the first accepted data line opens a part,
 * Write fills it and ClosePart ends it. A part without a section number is moved to its place as
 * soon as it closes, while sections wait in temporary files, under one record per file name, until
 * Assemble joins them. Records outlive a single input, so Decode may be called repeatedly; Finish
 * must follow the last call, because joined files get their final names there.
 */
#include "fileops/uue/uu_decoder.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/files/unique_file.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "fileops/copy/copy_target.h"

using namespace core;
using host::DosError;

namespace fileops {
namespace {

using Kind = UuReport::Kind;

// Decode cuts lines to this length, which is still above kMaxDataLine, so a line that was cut is
// ignored by HandleLine and never taken for a shorter one.
constexpr std::size_t kMaxLine = 255;
constexpr std::size_t kMaxDataLine = 120;
constexpr std::size_t kWriteBuffer = 1 << 16;
constexpr std::string_view kUnknownName = "Unknown.";

// Takes the keyword and the blanks after it off the line.
bool TakePrefix(std::string_view& line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return false;
    line.remove_prefix(prefix.size());
    // With nothing but blanks left, the search gives npos, which min turns into the whole length,
    // so the rest becomes empty.
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    return true;
}

// Takes the next word off the front of `text`. At the end it returns an empty token, which the
// parsing loops use as their stop. The token points into the caller's text and lives no longer
// than that.
std::string_view NextToken(std::string_view& text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view token = text.substr(0, end);
    text.remove_prefix(end);
    return token;
}

// Digits only, so "-1" and "+5" are refused before ParseInt sees them, and 65535 is the highest
// value: "65536" gives none.
std::optional<int> Number(std::string_view token) {
    if (token.empty() || !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto value = ParseInt(token);
    return value && *value <= 0xFFFF ? std::optional(static_cast<int>(*value)) : std::nullopt;
}

// "1, 3-5, 7" of the numbers that are missing from 1 to `count`.
std::string MissingList(const std::vector<int>& missing) {
    std::string text;
    for (std::size_t at = 0; at < missing.size();) {
        // `missing` must be in ascending order. For 1, 3, 4, 5, 7 the second round starts at 3,
        // moves `last` on to 5 and adds "3-5"; a number without neighbours stands alone.
        std::size_t last = at;
        while (last + 1 < missing.size() && missing[last + 1] == missing[last] + 1) ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(missing[at]);
        if (last > at) text += "-" + std::to_string(missing[last]);
        at = last + 1;
    }
    return text;
}

// A finished output takes its place, over an old file only when `replace` says so; else it goes.
host::Status MoveInPlace(const std::string& written, const std::string& target, bool replace) {
    const host::Status moved = replace ? RenameOver(written, target) : RenameEx(written, target);
    // A failed move costs the written data as well, so a caller can only report it, not try again.
    if (!moved) EraseQuiet(written);
    return moved;
}

// Writes beside the target, and takes the target's place only when asked to.
class Scratch {
public:
    bool Create(const std::string& target) {
        target_ = target;
        for (int attempt = 0; attempt < 100; ++attempt) {
            // The scratch file lies in the target's own directory, so that taking the target's
            // place is a rename and not a copy. A name that is taken leads to the next number; a
            // different error ends the search at once.
            path_ = GetDirPart(target) + ".korvalith-uu" + std::to_string(attempt) + ".part";
            auto file = OpenFile(path_, OpenMode::CreateScratch);
            if (file) {
                file_ = std::move(*file);
                return true;
            }
            if (file.Error() != DosError::FileExists) {
                error_ = file.Error();
                return false;
            }
        }
        error_ = DosError::FileExists;
        return false;
    }

    bool Append(std::span<const std::uint8_t> bytes) {
        // The first write error sticks: later bytes are refused, and Close returns that error. A
        // caller may therefore ignore the result here, as Assemble does.
        if (!file_ || error_ != DosError::None) return false;
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        return buffer_.size() < kWriteBuffer || Flush();
    }

    bool Flush() {
        if (!file_ || buffer_.empty()) return error_ == DosError::None;
        // Bytes go out at the offset `size_`, which moves on by the whole buffer afterwards, even
        // on failure; the error that was noted keeps the file from being used.
        if (const host::Status written = file_->WriteAt(size_, buffer_); !written) error_ = written.Error();
        size_ += static_cast<std::int64_t>(buffer_.size());
        buffer_.clear();
        return error_ == DosError::None;
    }

    // Makes the file whole and closes it, where it was written.
    host::Status Close(std::optional<std::uint32_t> time) {
        // Needs a Create that succeeded, as `file_` is used without a check. The file is closed
        // even when the last flush failed, and the earlier error wins over one from closing. On
        // failure the scratch file is erased, so Path() then names nothing.
        host::Status status = Flush() ? host::Status() : error_;
        // An ordinary new file, of the user and the mask, rather than the private one it was begun as; its time is
        // the one that the sender gave, else now.
        if (auto made = status ? file_->Info() : host::Result<host::FileInfo>(status.Error())) {
            made->permissions.reset();
            made->attr = {};
            if (time) made->modified = made->accessed = host::FromDosTime(*time);
            (void)file_->SetMetadata(*made);
        }
        const host::Status closed = file_->Close();
        if (status) status = closed;
        if (!status) EraseQuiet(path_);
        file_.reset();
        return status;
    }

    // Puts the file in place: over an old one only when `replace` says so.
    host::Status Place(bool replace, std::optional<std::uint32_t> time) {
        const host::Status closed = Close(time);
        return closed ? MoveInPlace(path_, target_, replace) : closed;
    }

    const std::string& Path() const { return path_; }

    void Discard() {
        // Close resets `file_`, so a Discard after it does nothing and cannot erase a file that
        // the caller has taken over.
        if (!file_) return;
        file_.reset();
        EraseQuiet(path_);
    }

    // Includes what is still in the buffer, so Assemble can ask for the size before it closes the
    // file.
    std::int64_t Size() const { return size_ + static_cast<std::int64_t>(buffer_.size()); }
    DosError Error() const { return error_; }

private:
    std::string target_;
    std::string path_;
    FilePtr file_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t size_ = 0;
    DosError error_ = DosError::None;
};

}  // namespace

// The output that data lines go to now.
struct TUuDecoder::Part {
    Record* record = nullptr;  // none for a plain part
    int section = 0;
    // The part stays open while its lines are read, but Write drops the bytes and ClosePart leaves
    // no output.
    bool skip = false;
    bool replace = false;
    std::string name;
    std::optional<std::string> held;  // a short line, which counts only if the data ends after it
    Scratch plain;                    // of a plain part
    FilePtr sectionFile;              // of a section
    std::string sectionPath;
    std::vector<std::uint8_t> buffer;
    // Bytes already handed to the section file, and so the offset of the next write; `buffer`
    // holds what comes after them.
    std::int64_t written = 0;
    DosError error = DosError::None;
};

TUuDecoder::TUuDecoder(std::string targetDir, UuDecodeOptions options, UuDecodeObserver& observer)
    : targetDir_(WithSeparator(std::move(targetDir))), options_(options), observer_(observer) {}

// Clears up what a run leaves behind when Finish was not called or files were skipped: an
// unfinished plain output, section files that were never joined, and joined files still waiting
// for their place.
TUuDecoder::~TUuDecoder() {
    if (part_) part_->plain.Discard();
    for (const auto& record : records_) {
        for (const auto& [number, section] : record->sections) EraseQuiet(section.path);
        if (!record->pending.empty()) EraseQuiet(record->pending);
    }
}

void TUuDecoder::Report(Kind kind, std::string_view name, std::string detail, Record* record, DosError error) {
    ++errors_;
    // Must be read before the mark is set, or no report would ever be the first of its file.
    // Without a record the report counts as an error but damages no file.
    const bool first = record && !record->damaged;
    if (record) record->damaged = true;
    observer_.ReportUu(
        {.kind = kind, .name = std::string(name), .detail = std::move(detail), .error = error, .firstOfFile = first});
}

TUuDecoder::Record& TUuDecoder::RecordOf(const std::string& name) {
    // Names are compared without regard to case, so sections of "A.TXT" and "a.txt" belong
    // together; the spelling that came first names the output.
    const std::string key = UpStrCopy(name);
    for (const auto& record : records_) {
        if (UpStrCopy(record->name) == key) return *record;
    }
    // Each record is allocated by itself, so the pointers in `part_` and `lastRecord_` stay valid
    // when the vector grows.
    records_.push_back(std::make_unique<Record>());
    records_.back()->name = name;
    return *records_.back();
}

// The file name of a begin or section line, as a name in the target directory; empty when it can be none.
std::string TUuDecoder::SafeName(std::string_view name) const {
    // Keeps only what follows the last slash of either kind, so that a name from the input cannot
    // lead out of the target directory: "../../x" becomes "x".
    const std::size_t slash = name.find_last_of("/\\");
    std::string bare(slash == std::string_view::npos ? name : name.substr(slash + 1));
    const bool control =
        std::any_of(bare.begin(), bare.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == ':'; });
    if (bare.empty() || IsDotName(bare) || control || DeviceTargetName(bare)) return {};
    return bare;
}

std::string TUuDecoder::UnknownName() const {
    // One above the highest number in use, not the first gap: with Unknown.002 and Unknown.007
    // there, the next is Unknown.008. Names whose ending is no number do not count.
    int highest = 0;
    if (const auto listing = ListDirectory(targetDir_, host::ListDetail::Names)) {
        for (const host::DirEntry entry : *listing) {
            if (!entry.name.starts_with(kUnknownName)) continue;
            if (const auto number = Number(entry.name.substr(kUnknownName.size())))
                highest = std::max(highest, *number);
        }
    }
    std::string digits = std::to_string(highest + 1);
    // Pads to three digits, so 8 becomes "008"; from 1000 on the number is simply longer.
    digits.insert(0, digits.size() < 3 ? 3 - digits.size() : 0, '0');
    return std::string(kUnknownName) + digits;
}

// Whether an output may be made there; `replace` tells whether a file of that name is to go.
bool TUuDecoder::MayCreate(const std::string& path, Record* record) {
    const auto existing = GetFileInfo(path, Links::Keep);
    if (!existing) return true;
    // A link there would lead the data elsewhere: it is neither followed nor replaced.
    if (existing->kind != FileKind::Regular) {
        Report(Kind::CannotCreate, path, {}, record);
        if (record) record->skip = true;
        return false;
    }
    if (!options_.askOverwrite) return true;
    switch (observer_.AskReplace(path)) {
        // The answer is kept by switching the option off, so later files of this decoder are not
        // asked about either.
        case ReplaceAnswer::All: options_.askOverwrite = false; return true;
        case ReplaceAnswer::Yes: return true;
        // Cancelling also skips this file; the flag then ends the loop in Decode after the current
        // line.
        case ReplaceAnswer::Cancel: abortAll_ = true; [[fallthrough]];
        case ReplaceAnswer::Skip:
            if (record) record->skip = true;
            return false;
    }
    return false;
}

void TUuDecoder::Decode(std::string_view input) {
    auto reader = TTextReader::Open(input);
    // An input that cannot be opened is passed over without a report.
    if (!reader) return;
    // The name and numbers from the previous input must not apply to this one's data. The records
    // stay, so sections of one file may come from several inputs.
    name_.clear();
    sectionNumber_.reset();
    sectionCount_.reset();
    for (std::string line; !abortAll_ && reader->ReadLn(line);) {
        if (line.size() > kMaxLine) line.resize(kMaxLine);
        HandleLine(line);
        if (observer_.PollUuCancel()) break;
    }
    // Data that breaks off at the end of the input is closed like any other part, and may complete
    // its file.
    ClosePart();
}

void TUuDecoder::HandleLine(std::string_view raw) {
    if (raw.empty() || raw.size() > kMaxDataLine || raw[0] < 0x20 || raw[0] > 0x7A) return;
    const std::string line(raw);
    // The two lines after "table" count for the section's sum but are not looked at further, since
    // they could pass for data.
    if (tableLines_ > 0) {
        --tableLines_;
        sum_.Add(line + "\n");
        size_ += static_cast<std::int64_t>(line.size()) + 1;
        return;
    }

    // 'M' is 20h + 45, the length character of a full line. No keyword begins with it, so full
    // lines skip the keyword tests.
    const bool full = line[0] == 'M';
    if (!full && HandleKeyword(line)) return;
    const auto bytes = DecodeUuLine(line);
    if (!bytes) return;
    if (!part_) {
        // Full lines without a begin line are a file of no name; short ones are any other text.
        if (!full && name_.empty()) return;
        OpenPart(name_.empty() ? UnknownName() : name_, sectionNumber_, sectionCount_);
    }
    if (!full) {
        // A short line is normally the last one, but a line of ordinary text can decode by chance.
        // It waits here until a zero-length line or "end" confirms it; a full line, a sum line or
        // another short line drops it.
        part_->held = line;
        return;
    }
    part_->held.reset();
    // The section sum runs over the text and not the decoded bytes, with one byte for the line end
    // whatever the input used: a full line of 61 characters adds 62 to the size.
    sum_.Add(line + "\n");
    size_ += static_cast<std::int64_t>(line.size()) + 1;
    Write(*bytes);
}

bool TUuDecoder::HandleKeyword(std::string_view line) {
    auto count = [this](std::string_view text) {
        sum_.Add(std::string(text) + "\n");
        size_ += static_cast<std::int64_t>(text.size()) + 1;
    };
    auto writeHeld = [this, &count] {
        if (!part_ || !part_->held) return;
        // Emptied before use, so that a zero-length line followed by "end" does not write the held
        // bytes twice.
        const std::string held = *std::exchange(part_->held, std::nullopt);
        count(held);
        if (const auto bytes = DecodeUuLine(held)) Write(*bytes);
    };

    std::string_view rest = line;
    // The zero-length line: a grave accent, or a blank from older encoders, and perhaps its check character.
    if (part_ && line.size() <= 2 && UuValue(line[0]) == 0) {
        writeHeld();
        count(line);
        // This line marks the last section, so its number is the count even when no section line
        // gave a total: if it comes in section 3, the file has 3 sections.
        if (part_->record && !part_->skip) {
            part_->record->endSeen = true;
            part_->record->countKnown = true;
            part_->record->count = part_->section;
        }
        return true;
    }
    if (TakePrefix(rest, "sum -r/size ")) {
        // Nothing confirmed the held line before the sum, so it is neither written nor counted.
        if (part_) part_->held.reset();
        ParseSumLine(rest);
        return true;
    }
    if (TakePrefix(rest, "filetime ")) {
        const std::string_view token = NextToken(rest);
        const auto value = ParseInt(token);
        if (token.empty() || !value) {
            Report(Kind::BadFileTime, name_);
        } else {
            // Goes through the signed type so that a time written as a negative number keeps its
            // 32 bits: -1 becomes FFFFFFFFh.
            fileTime_ = static_cast<std::uint32_t>(static_cast<std::int32_t>(*value));
        }
        return true;
    }
    if (TakePrefix(rest, "begin ")) {
        // After a section line the old part is already closed and the sums are fresh. A begin line
        // on its own starts a file without sections, so the numbers of an earlier section must go.
        if (!afterSection_) {
            ClosePart();
            sum_ = {};
            size_ = 0;
            sectionNumber_.reset();
            sectionCount_.reset();
        }
        (void)NextToken(rest);
        const std::string name(TrimCopy(rest));
        if (name.empty()) {
            Report(Kind::BeginWithoutName, {});
        } else if (afterSection_ && !name_.empty() && UpStrCopy(name) != UpStrCopy(name_)) {
            Report(Kind::OtherName, name);
        } else {
            name_ = name;
        }
        afterSection_ = false;
        count(line);
        return true;
    }
    if (line == "end" && part_) {
        writeHeld();
        count(line);
        // Frozen here, because the section's sum line comes after "end" and must be compared with
        // the text up to and including this line.
        savedSum_ = sum_.Value();
        savedSize_ = size_;
        if (part_->record && !part_->record->endSeen) Report(Kind::NoEndLine, part_->name, {}, part_->record);
        ClosePart();
        return true;
    }
    if (TakePrefix(rest, "section ")) {
        ClosePart();
        const auto number = Number(NextToken(rest));
        std::optional<int> of;
        std::string_view token = NextToken(rest);
        // Takes both forms. In "2 of 3 of file a.txt" the 3 is the total and the second "of" is
        // passed over; in "2 of file a.txt" the word "file" is no number, so the total stays
        // unknown. The name is one word, whereas a begin line's name may contain blanks.
        if (token == "of") {
            token = NextToken(rest);
            if (const auto total = Number(token)) {
                of = *total;
                token = NextToken(rest);
                if (token == "of") token = NextToken(rest);
            }
        }
        while (!token.empty() && token != "file") token = NextToken(rest);
        const std::string name(NextToken(rest));
        if (!number || *number == 0 || token != "file" || name.empty()) {
            Report(Kind::BadSectionLine, name);
            // Without a name, short lines that follow open no part.
            name_.clear();
            return true;
        }
        name_ = name;
        sectionNumber_ = *number;
        sectionCount_ = of;
        afterSection_ = true;
        // A time belongs to the section it stands in, so one left over from another file must not
        // carry over. OpenPart copies it to the record, so it has to come before the data.
        fileTime_.reset();
        sum_ = {};
        size_ = 0;
        savedSum_.reset();
        return true;
    }
    if (afterSection_ && line == "table") {
        count(line);
        tableLines_ = 2;
        return true;
    }
    return false;
}

void TUuDecoder::ParseSumLine(std::string_view rest) {
    const std::string_view first = NextToken(rest);
    const std::string_view kind = NextToken(rest);
    if (kind.empty()) return;
    // In "12345/678" the first character that is no digit splits the sum from the size. If there
    // is none, or nothing stands before it, the line is reported as bad.
    const std::size_t slash = first.find_first_not_of("0123456789");
    const auto sum = slash == std::string_view::npos ? std::nullopt : Number(first.substr(0, slash));
    const auto size = slash == std::string_view::npos ? std::nullopt : ParseInt(first.substr(slash + 1));
    // After "end" the part is already closed, so the sum line is taken for the file whose section
    // was opened last.
    Record* record = part_ ? part_->record : lastRecord_;
    const std::string name = part_ ? part_->name : record ? record->name : name_;
    if (!sum || !size || (kind != "section" && kind != "entire")) {
        Report(Kind::BadSumLine, name, {}, record);
        return;
    }
    if (kind == "section") {
        // These values are read before ClosePart, which empties `part_`. Closing may also join the
        // file, but a wrong sum reported afterwards still counts, as the joined file is not placed
        // until Finish.
        const bool skipped = part_ && part_->skip;
        const std::uint16_t running = savedSum_.value_or(sum_.Value());
        const std::int64_t runningSize = savedSum_ ? savedSize_ : size_;
        ClosePart();
        if (!skipped && record) {
            const std::string where = std::to_string(sectionNumber_.value_or(0));
            if (*sum != running) Report(Kind::SectionSumWrong, name, where, record);
            if (*size != runningSize) Report(Kind::SectionSizeWrong, name, where, record);
        }
        sum_ = {};
        size_ = 0;
        savedSum_.reset();
        return;
    }
    if (!record) return;
    record->expected = std::pair{*size, static_cast<std::uint16_t>(*sum)};
    // The sum of the whole file may come before or after the join. Assemble makes the same call,
    // and the check does nothing until both sides are known.
    if (record->done) CheckWholeFile(*record);
}

void TUuDecoder::CheckWholeFile(Record& record) {
    if (!record.expected || !record.computed) return;
    const auto [size, sum] = *record.computed;
    if (record.expected->first != size)
        Report(Kind::SizeWrong, record.name, std::to_string(record.expected->first) + "/" + std::to_string(size),
               &record);
    if (record.expected->second != sum)
        Report(Kind::SumWrong, record.name, std::to_string(record.expected->second) + "/" + std::to_string(sum),
               &record);
}

void TUuDecoder::OpenPart(const std::string& name, std::optional<int> section, std::optional<int> count) {
    foundData_ = true;
    part_ = std::make_unique<Part>();
    part_->name = name;
    const std::string safe = SafeName(name);
    if (safe.empty()) {
        Report(Kind::CannotCreate, name);
        // The part is kept, only marked as skipped, so that the data lines after it are swallowed
        // and do not each try to open an output again.
        part_->skip = true;
        return;
    }
    const std::string path = targetDir_ + safe;
    if (!section) {
        // A file without sections goes straight to its place, once it is whole.
        part_->skip = !MayCreate(path, nullptr);
        part_->replace = GetFileInfo(path, Links::Keep).Error() != DosError::FileNotFound;
        if (!part_->skip && !part_->plain.Create(path)) {
            Report(Kind::CannotCreate, path, {}, nullptr, part_->plain.Error());
            part_->skip = true;
        }
        return;
    }

    Record& record = RecordOf(safe);
    part_->record = &record;
    part_->section = *section;
    lastRecord_ = &record;
    if (fileTime_) record.fileTime = fileTime_;
    // With 3 sections known, "section 4" is refused, and so is "section 2 of 4", whose total
    // disagrees. While no count is known, a section without a total always fits.
    const bool fits = count ? (!record.countKnown || record.count == *count) && *section <= *count
                            : !record.countKnown || *section <= record.count;
    if (!fits) {
        Report(Kind::SectionNumberWrong, safe, std::to_string(*section), &record);
        part_->skip = true;
        return;
    }
    if (record.sections.contains(*section) || record.done) {
        // Reported without the record, because the copy that arrived first is still good and must
        // not be marked as damaged.
        Report(Kind::DuplicateSection, safe, std::to_string(*section));
        part_->skip = true;
        return;
    }
    if (count) {
        record.count = *count;
        record.countKnown = true;
    } else if (!record.countKnown) {
        // Until a total or a last section turns up, the highest number seen serves as the count,
        // so that Finish can tell which lower ones are missing.
        record.count = std::max(record.count, *section);
    }
    // The user is asked once per file, at its first section; the answer stays in the record for
    // the rest.
    if (record.sections.empty() && !record.skip && !MayCreate(path, &record)) record.skip = true;
    if (record.skip) {
        part_->skip = true;
        return;
    }
    auto created = CreateUniqueFile("UUS");
    if (!created) {
        Report(Kind::CannotCreate, safe, {}, &record, created.Error());
        part_->skip = true;
        return;
    }
    part_->sectionPath = created->path;
    part_->sectionFile = std::move(created->file);
    // Entered at once, so that the destructor finds the temporary file even if the part is never
    // closed. ClosePart fills in the size.
    record.sections[*section] = {created->path, 0};
}

void TUuDecoder::Write(std::span<const std::uint8_t> bytes) {
    if (!part_ || part_->skip) return;
    if (!part_->record) {
        if (!part_->plain.Append(bytes) && part_->error == DosError::None) part_->error = part_->plain.Error();
        return;
    }
    part_->buffer.insert(part_->buffer.end(), bytes.begin(), bytes.end());
    if (part_->buffer.size() < kWriteBuffer) return;
    // An error is only noted here; ClosePart reports it once for the whole section, after the rest
    // of the buffer.
    if (const host::Status written = part_->sectionFile->WriteAt(part_->written, part_->buffer); !written)
        part_->error = written.Error();
    part_->written += static_cast<std::int64_t>(part_->buffer.size());
    part_->buffer.clear();
}

void TUuDecoder::ClosePart() {
    if (!part_) return;
    // Moved out first, so `part_` is already empty while the closing steps run and a second call
    // does nothing.
    std::unique_ptr<Part> part = std::move(part_);
    if (part->skip) {
        part->plain.Discard();
        return;
    }
    if (!part->record) {
        if (const host::Status placed = part->plain.Place(part->replace, std::nullopt); !placed)
            Report(Kind::CannotWrite, part->name, {}, nullptr, placed.Error());
        observer_.ShowUuProgress(part->name, decoded_, errors_);
        return;
    }
    Record& record = *part->record;
    if (!part->buffer.empty()) {
        if (const host::Status written = part->sectionFile->WriteAt(part->written, part->buffer); !written)
            part->error = written.Error();
        part->written += static_cast<std::int64_t>(part->buffer.size());
    }
    const host::Status closed = part->sectionFile->Close();
    if (part->error != DosError::None || !closed) {
        Report(Kind::CannotWrite, record.name, {}, &record,
               part->error != DosError::None ? part->error : closed.Error());
    }
    record.sections[part->section].size = part->written;
    observer_.ShowUuProgress(record.name, decoded_, errors_);
    // The numbers are distinct and checked against the count, so as many sections as the count
    // means that none is missing, in whatever order they came. Without a known count the join
    // waits for Finish.
    if (record.countKnown && static_cast<int>(record.sections.size()) == record.count) Assemble(record);
}

void TUuDecoder::Assemble(Record& record) {
    if (record.skip || record.done) return;  // a skipped file is never joined: the user kept the one that was there
    // Set before anything can fail, so Finish does not try again and a section that comes later is
    // refused as a duplicate.
    record.done = true;
    const std::string path = targetDir_ + record.name;
    const bool replace = GetFileInfo(path, Links::Keep).Error() != DosError::FileNotFound;
    Scratch output;
    if (!output.Create(path)) {
        Report(Kind::CannotCreate, path, {}, &record, output.Error());
        return;
    }
    BsdSum sum;
    std::vector<int> missing;
    std::vector<std::uint8_t> buffer(kWriteBuffer);
    for (int number = 1; number <= record.count; ++number) {
        const auto found = record.sections.find(number);
        if (found == record.sections.end()) {
            // A gap does not stop the join: the sections that are there are written one after
            // another, and the list is reported afterwards.
            missing.push_back(number);
            continue;
        }
        auto section = OpenFile(found->second.path, OpenMode::Read);
        if (!section) {
            Report(Kind::SectionUnreadable, record.name, std::to_string(number), &record);
            continue;
        }
        for (std::int64_t position = 0;;) {
            const auto read = (*section)->ReadAt(position, buffer);
            if (!read || *read == 0) break;
            const std::span<const std::uint8_t> bytes(buffer.data(), *read);
            sum.Add(bytes);
            output.Append(bytes);
            position += static_cast<std::int64_t>(*read);
        }
        section->reset();
        EraseQuiet(found->second.path);
    }
    // The section files are used up; an empty map keeps the destructor from going over them again.
    record.sections.clear();
    // Size and sum of the decoded bytes, unlike a section's sum, which runs over its text lines.
    record.computed = std::pair{output.Size(), sum.Value()};
    if (!missing.empty()) {
        Report(Kind::SectionsMissing, record.name, MissingList(missing), &record);
        Report(Kind::Incomplete, record.name, {}, &record);
    } else if (!record.endSeen) {
        Report(Kind::NoEndLine, record.name, {}, &record);
    }
    CheckWholeFile(record);
    if (const host::Status closed = output.Close(record.fileTime); !closed) {
        Report(Kind::CannotWrite, path, {}, &record, closed.Error());
        return;
    }
    // It takes its place at the end, when a sum line after it has been read too.
    record.pending = output.Path();
    record.replaces = replace;
    if (missing.empty() && record.endSeen) ++decoded_;
}

void TUuDecoder::Place(Record& record) {
    // Taken out of the record, since from here on the file is either moved or erased, and the
    // destructor must not handle it again.
    const std::string pending = std::exchange(record.pending, {});
    if (pending.empty()) return;
    // What would be erased for its errors never takes the place of the file that was there.
    if (record.damaged && !options_.keepDamaged) return EraseQuiet(pending);
    const std::string path = targetDir_ + record.name;
    if (const host::Status placed = MoveInPlace(pending, path, record.replaces); !placed) {
        Report(Kind::CannotWrite, path, {}, &record, placed.Error());
        return;
    }
    // Set only after the move succeeded, so that Finish can never erase a file which this run did
    // not put there.
    record.output = path;
}

void TUuDecoder::Finish() {
    ClosePart();
    for (const auto& record : records_) {
        // Files whose count never became known, or that still lack sections, are joined now with
        // what there is. A skipped record comes back from Assemble without a pending file, and
        // Place then leaves it alone.
        if (!record->done) Assemble(*record);
        Place(*record);
    }
    if (options_.keepDamaged) return;
    for (const auto& record : records_) {
        // Only what this run made: a file that was kept is never touched.
        if (record->damaged && !record->output.empty()) EraseQuiet(record->output);
    }
}

}  // namespace fileops
