#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/text_reader.h"
#include "fileops/uue/uu_code.h"
#include "fileops/uue/uu_encoder.h"
#include "host/files/file.h"

namespace fileops {

struct UuDecodeOptions {
    bool askOverwrite = true;
    bool keepDamaged = false;
};

// What the decoder tells; each one counts as an error.
struct UuReport {
    enum class Kind : std::uint8_t {
        CannotCreate,
        CannotWrite,
        SectionUnreadable,
        Incomplete,
        SectionsMissing,  // `detail` lists them: "2, 4-6"
        NoEndLine,
        SizeWrong,
        SumWrong,
        SectionSizeWrong,
        SectionSumWrong,
        BadSectionLine,
        BadSumLine,
        BadFileTime,
        SectionNumberWrong,
        DuplicateSection,
        BeginWithoutName,
        OtherName,
    };

    Kind kind;
    std::string name;
    std::string detail;
    host::DosError error = host::DosError::None;  // why a file could not be made or written, such as a full disk
    // The first fault found in this output file, which marks it as damaged.
    bool firstOfFile = false;
};

// The user, as the decoder sees them.
class UuDecodeObserver {
public:
    // True stops reading the current input; the other inputs are read all the same.
    virtual bool PollUuCancel() = 0;
    virtual void ShowUuProgress(std::string_view output, int decoded, int errors) = 0;
    // `All` replaces without asking again; `Cancel` skips the file and stops the whole run.
    virtual ReplaceAnswer AskReplace(std::string_view path) = 0;
    virtual void ReportUu(const UuReport& report) = 0;

protected:
    ~UuDecodeObserver() = default;
};

// Finds UUE data among other text in any number of inputs, and joins the sections of one file in their order,
// wherever they came from. A file that was there before is replaced only when the user agreed, and never through a
// link. A joined file takes its place at the end, and one with errors is erased instead, unless it is to be kept.
class TUuDecoder {
public:
    TUuDecoder(std::string targetDir, UuDecodeOptions options, UuDecodeObserver& observer);
    ~TUuDecoder();

    void Decode(std::string_view input);
    // Joins what is left, and erases the damaged outputs unless they are to be kept.
    void Finish();

    bool FoundData() const { return foundData_; }
    bool Aborted() const { return abortAll_; }
    int Decoded() const { return decoded_; }
    int Errors() const { return errors_; }

private:
    struct Section {
        std::string path;  // a temporary file
        std::int64_t size = 0;
    };
    struct Record {
        std::string name;
        std::string output;   // once this run has made it
        std::string pending;  // the whole file, written beside its place, until the run ends
        bool replaces = false;
        std::map<int, Section> sections;
        int count = 0;
        bool countKnown = false;
        bool endSeen = false;
        bool skip = false;
        bool done = false;
        bool damaged = false;
        std::optional<std::pair<std::int64_t, std::uint16_t>> expected;  // size and sum of the whole file
        std::optional<std::pair<std::int64_t, std::uint16_t>> computed;
        std::optional<std::uint32_t> fileTime;
    };
    struct Part;

    void Report(UuReport::Kind kind, std::string_view name, std::string detail = {}, Record* record = nullptr,
                host::DosError error = host::DosError::None);
    void HandleLine(std::string_view line);
    bool HandleKeyword(std::string_view line);
    void OpenPart(const std::string& name, std::optional<int> section, std::optional<int> count);
    void ClosePart();
    void Write(std::span<const std::uint8_t> bytes);
    void ParseSumLine(std::string_view rest);
    void Assemble(Record& record);
    void Place(Record& record);
    void CheckWholeFile(Record& record);
    bool MayCreate(const std::string& path, Record* record);
    std::string SafeName(std::string_view name) const;
    std::string UnknownName() const;
    Record& RecordOf(const std::string& name);

    std::string targetDir_;
    UuDecodeOptions options_;
    UuDecodeObserver& observer_;
    std::vector<std::unique_ptr<Record>> records_;
    std::unique_ptr<Part> part_;

    // Between a section or begin line and the data.
    std::string name_;
    std::optional<int> sectionNumber_;
    std::optional<int> sectionCount_;
    std::optional<std::uint32_t> fileTime_;
    bool afterSection_ = false;
    int tableLines_ = 0;
    BsdSum sum_;
    std::int64_t size_ = 0;
    std::optional<std::uint16_t> savedSum_;
    std::int64_t savedSize_ = 0;
    Record* lastRecord_ = nullptr;

    bool foundData_ = false;
    bool abortAll_ = false;
    int decoded_ = 0;
    int errors_ = 0;
};

}  // namespace fileops
