/*
 * Turns a file into one or more uuencoded text files. PlanUuSections first fixes how many input
 * bytes go into a section; Encoder::Run then reads the input section by section, adds the raw
 * bytes to the whole-file sums, builds the section's text in memory and saves it before reading
 * on. A section's sums run over its encoded text, those of the file over the input, so the
 * sections must be handled in order and the file sums are complete only at the last one.
 * Questions, cancelling and failures go through the observer, and a false result ends the run.
 */
#include "fileops/uue/uu_encoder.h"

#include <algorithm>
#include <vector>

#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/time/date_text.h"
#include "fileops/uue/uu_code.h"
#include "host/clock.h"
#include "host/version.h"
#include "resources/fileops/uue.h"
#include "tui/resources/strings.h"

using namespace core;
using app::UuCheckLevel;
using app::UuEncodeOption;

namespace fileops {
namespace {

constexpr int kInfoLabelWidth = 31;
constexpr std::string_view kTableLine1 = "`!\"#$%&'()*+,-./0123456789:;<=>?";
constexpr std::string_view kTableLine2 = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";

// Fills 16 digits from the right, so short values keep their leading zeros: 1AFh gives
// 00000000000001AF.
std::string Hex64(std::uint64_t value) {
    std::string text(16, '0');
    for (int at = 15; at >= 0; --at, value >>= 4) text[static_cast<std::size_t>(at)] = "0123456789ABCDEF"[value & 15];
    return text;
}

// "03-Feb-01 04:05:06".
std::string InfoTime(const host::CalendarTime& time) {
    auto two = [](int value) { return std::string(value < 10 ? "0" : "") + std::to_string(value); };
    // A month of 0 is taken as the first, and the year keeps only its last two digits.
    return two(time.day) + "-" + tui::GetString(Text::InfoMonth1 + std::max(0, time.month - 1)) + "-" +
           two(time.year % 100) + " " + two(time.hour) + ":" + two(time.minute) + ":" + two(time.second);
}

// One section's text as it is built: counted lines go into its sums with LF ends, whatever the file uses.
class SectionText {
public:
    explicit SectionText(bool lf) : end_(lf ? "\n" : "\r\n") {}

    void Line(std::string_view line) { (text_ += line) += end_; }
    // Adds the line to the text and to the sums; headings and sum lines go through Line alone and
    // so stay outside what they describe. The line "end" adds 4 to the size even when CR LF makes
    // it 5 bytes in the file.
    void Counted(std::string_view line) {
        Line(line);
        const std::string withLf = std::string(line) + "\n";
        sum_.Add(withLf);
        crc_.Add(withLf);
        size_ += static_cast<std::int64_t>(withLf.size());
    }

    const std::string& Text() const { return text_; }
    std::uint16_t Sum() const { return sum_.Value(); }
    std::int64_t Size() const { return size_; }
    std::uint64_t Crc() const { return crc_.Value(); }

private:
    std::string_view end_;
    std::string text_;
    BsdSum sum_;
    UuCrc64 crc_;
    std::int64_t size_ = 0;
};

// Good for one run, since the file sums and replaceAll_ are not reset. It keeps references to the
// plan and the observer, so both must outlive Run.
class Encoder {
public:
    Encoder(const UuEncodePlan& plan, UuEncodeObserver& observer) : plan_(plan), observer_(observer) {}

    bool Run() {
        auto source = OpenFile(plan_.source, OpenMode::Read);
        const auto info = source ? (*source)->Info() : host::Result<host::FileInfo>(source.Error());
        if (!info) return Fail(UuFailure::Kind::CannotOpen, plan_.source, info.Error());
        if (info->size < 3) return Fail(UuFailure::Kind::TooShort, plan_.source);
        source_ = std::move(*source);
        info_ = *info;
        name_ = GetFileName(plan_.source);
        sections_ = PlanUuSections(info_.size, plan_.linesPerSection);

        std::int64_t position = 0;
        for (int section = 1; section <= sections_.count; ++section) {
            // Asked before each section but the first; sections saved earlier stay when the user
            // stops here.
            if (section > 1 && observer_.PollUuCancel()) return false;
            const std::int64_t bytes = section < sections_.count ? sections_.fullBytes : sections_.lastBytes;
            std::vector<std::uint8_t> data(static_cast<std::size_t>(bytes));
            const auto read = source_->ReadAt(position, data);
            // A read that succeeds with fewer bytes than planned, as when the file has shrunk,
            // brings no error of its own and is reported as a read fault.
            if (!read || static_cast<std::int64_t>(*read) != bytes)
                return Fail(UuFailure::Kind::CannotRead, plan_.source, read ? host::DosError::ReadFault : read.Error());
            position += bytes;
            // Must come before WriteSection, because the last section prints these totals.
            fileSum_.Add(data);
            fileCrc_.Add(data);
            if (!WriteSection(section, data)) return false;
        }
        return true;
    }

private:
    bool Fail(UuFailure::Kind kind, std::string_view path, host::DosError error = host::DosError::None) {
        observer_.Report({kind, std::string(path), error});
        return false;
    }

    // Levels add up by their order in the enum: a higher one brings the checks of all lower ones,
    // so reordering the values changes the output.
    bool Has(UuCheckLevel level) const { return plan_.settings.checkLevel >= level; }

    // Words the range that a sum covers. A single section runs from "begin" to "end"; of three,
    // the first runs from "begin" to last encoded line, the second from first to last encoded
    // line, the third from first encoded line to "end".
    std::string Description(int section) const {
        const bool first = section == 1, last = section == sections_.count;
        const std::string from = first ? "\"begin\"" : last && sections_.count > 1 ? "first encoded line" : "first";
        const std::string to = last ? "\"end\"" : "last encoded line";
        return " section (from " + from + " to " + to + ")";
    }

    void InfoLine(tui::TextId label, std::string_view value, SectionText& text) const {
        std::string line = tui::GetString(label);
        // Labels are padded on the left so that the colons line up: 11 characters get 20 spaces. A
        // longer label than the width gets none, as the signed subtraction cannot wrap round.
        line.insert(0, static_cast<std::size_t>(std::max<int>(0, kInfoLabelWidth - static_cast<int>(line.size()))),
                    ' ');
        text.Line(line + " : " + std::string(value));
    }

    void WriteInformation(SectionText& text) const {
        const std::int64_t kb = (info_.size + 1023) / 1024;
        InfoLine(Text::InfoName, UpStrCopy(name_), text);
        InfoLine(Text::InfoSize, std::to_string(info_.size) + " (" + std::to_string(kb) + "Kb)", text);
        InfoLine(Text::InfoFileTime, InfoTime(host::ToLocalTime(info_.modified.seconds)), text);
        InfoLine(Text::InfoEncoded, InfoTime(host::LocalNow()), text);
        const std::int64_t lines = (info_.size + kUuLineBytes - 1) / kUuLineBytes;
        // An estimate: 62 bytes for each encoded line, without headings or sum lines.
        InfoLine(Text::InfoOutputSize, std::to_string((lines * 62 + 1023) / 1024) + "Kb", text);
        InfoLine(Text::InfoSections, std::to_string(sections_.count), text);
        const std::int64_t fullLines = sections_.fullBytes / static_cast<std::int64_t>(kUuLineBytes);
        const std::int64_t lastLines = (sections_.lastBytes + kUuLineBytes - 1) / kUuLineBytes;
        // With 75 lines in the full sections and 73 in the last this shows "75 (73)"; a single
        // section shows its own lines, rounded up.
        std::string count = std::to_string(sections_.count == 1 ? lastLines : fullLines);
        if (sections_.count > 1 && fullLines != lastLines) count += " (" + std::to_string(lastLines) + ")";
        InfoLine(Text::InfoLines, count, text);
        text.Line("");
        text.Line("");
    }

    bool WriteSection(int section, std::span<const std::uint8_t> data) {
        const bool first = section == 1, last = section == sections_.count;
        const std::string name = UuSectionName(plan_.output, section, sections_.count);
        observer_.ShowUuSection(name);
        SectionText text(plan_.settings.lineEnd == app::UuLineEnd::Lf);
        const auto& options = plan_.settings.options;
        if (first && options.Has(UuEncodeOption::Information)) WriteInformation(text);

        std::string heading = "section " + std::to_string(section);
        if (sections_.count > 1) heading += " of " + std::to_string(sections_.count);
        text.Line(heading + " of file " + name_ + "  <" + "Korvalith " + std::string(host::ProductVersion()) + ">");
        if (first) {
            if (options.Has(UuEncodeOption::FileTime)) {
                // Printed as a signed number, so a packed time with its top bit set comes out
                // negative.
                const auto packed = static_cast<std::int32_t>(host::ToDosTime(info_.modified));
                text.Line("filetime " + std::to_string(packed));
            }
            if (options.Has(UuEncodeOption::Table)) {
                text.Counted("table");
                text.Counted(kTableLine1);
                text.Counted(kTableLine2);
            }
            text.Counted("begin 644 " + name_);
        }
        const bool lineChecks = Has(UuCheckLevel::Lines);
        for (std::size_t at = 0; at < data.size(); at += kUuLineBytes)
            text.Counted(EncodeUuLine(data.subspan(at, std::min(kUuLineBytes, data.size() - at)), lineChecks));
        // Only the last section closes the data with a zero-length line and "end"; the others stop
        // after their data, and their blank line is not counted.
        if (last) {
            text.Counted(lineChecks ? "``" : "`");
            text.Counted("end");
        } else {
            text.Line("");
        }
        const std::string description = Description(section);
        const std::uint16_t sum = text.Sum();
        const std::int64_t size = text.Size();
        const std::uint64_t crc = text.Crc();
        if (Has(UuCheckLevel::Sections))
            text.Line("sum -r/size " + std::to_string(sum) + "/" + std::to_string(size) + description);
        if (last && Has(UuCheckLevel::File)) {
            text.Line("sum -r/size " + std::to_string(fileSum_.Value()) + "/" + std::to_string(info_.size) +
                      " entire input file");
        }
        if (Has(UuCheckLevel::Crc64)) {
            text.Line("");
            text.Line("crc64 " + Hex64(crc) + description);
            if (last) text.Line("crc64 " + Hex64(fileCrc_.Value()) + " entire input file");
        }
        text.Line("");
        return Save(name, text.Text());
    }

    // A section that exists is replaced only when the user agrees, and only by a whole one.
    bool Save(const std::string& name, std::string_view contents) {
        if (!replaceAll_ && GetFileInfo(name, Links::Keep)) {
            switch (observer_.AskReplace(name)) {
                case ReplaceAnswer::All: replaceAll_ = true; break;
                case ReplaceAnswer::Yes: break;
                // Skipping counts as success: the run goes on, and the section's bytes stay in the
                // whole-file sums.
                case ReplaceAnswer::Skip: return true;
                case ReplaceAnswer::Cancel: return false;
            }
            // A link of that name is replaced itself, not written through.
            if (const auto old = GetFileInfo(name, Links::Keep); old && old->kind == FileKind::Link) EraseQuiet(name);
        }
        if (const host::Status saved = SaveFile(name, contents); !saved)
            return Fail(UuFailure::Kind::CannotWrite, name, saved.Error());
        return true;
    }

    const UuEncodePlan& plan_;
    UuEncodeObserver& observer_;
    FilePtr source_;
    host::FileInfo info_;
    std::string name_;
    UuSections sections_;
    BsdSum fileSum_;
    UuCrc64 fileCrc_;
    bool replaceAll_ = false;
};

}  // namespace

// Spreads the bytes evenly instead of filling each section to the limit. linesPerSection must be
// above 0, as it becomes a divisor.
UuSections PlanUuSections(std::int64_t size, int linesPerSection) {
    const std::int64_t perSection = std::int64_t{linesPerSection} * static_cast<std::int64_t>(kUuLineBytes);
    const std::int64_t count = std::max<std::int64_t>(1, (size + perSection - 1) / perSection);
    if (count == 1) return {1, size, size};
    const std::int64_t line = static_cast<std::int64_t>(kUuLineBytes);
    // The average is rounded up to whole lines, so that no section but the last can end in a short
    // line; the result never passes perSection. With lines of 45 bytes, 10000 bytes at 100 lines a
    // section need 3 sections: the average of 3334 becomes 3375, which is 75 lines, and 3250 bytes
    // are left for the last.
    const std::int64_t full = ((size + count - 1) / count + line - 1) / line * line;
    UuSections plan{static_cast<int>(count), full, size - (count - 1) * full};
    while (plan.count > 1 && full / 2 > plan.lastBytes) {
        plan.lastBytes += full;
        --plan.count;
    }
    while (plan.lastBytes > full) {
        plan.lastBytes -= full;
        ++plan.count;
    }
    return plan;
}

// The longer the number, the less is kept of the extension, which holds ".uue" to three characters
// up to section 999; section 1000 gives four. A shorter extension loses less: ".x" gives ".x1".
std::string UuSectionName(std::string_view output, int section, int count) {
    if (count == 1) return std::string(output);
    const PathParts parts = SplitPath(output);
    std::string ext = parts.ext.empty() ? ".uue" : parts.ext;
    const std::string number = std::to_string(section);
    if (section < 10) {
        ext = ext.substr(0, 3);
    } else if (section < 100) {
        ext = ext.substr(0, 2);
    } else {
        ext = ".";
    }
    return parts.dir + parts.name + ext + number;
}

bool EncodeUuFile(const UuEncodePlan& plan, UuEncodeObserver& observer) { return Encoder(plan, observer).Run(); }

}  // namespace fileops
