#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/settings/file_op_settings.h"
#include "host/dos_error.h"

namespace fileops {

// How a file of some size is cut into sections of whole lines: the last is neither much shorter nor longer than the
// others.
struct UuSections {
    int count = 1;
    std::int64_t fullBytes = 0;  // in each section but the last
    std::int64_t lastBytes = 0;
};
UuSections PlanUuSections(std::int64_t size, int linesPerSection);

// The name of a section: one section keeps the name; then NAME.uu1, NAME.u12, NAME.123.
std::string UuSectionName(std::string_view output, int section, int count);

struct UuEncodePlan {
    std::string source;
    std::string output;  // the name of the only section, and the pattern of the others
    app::UuEncodeSettings settings;
    int linesPerSection = 100;
};

enum class ReplaceAnswer : std::uint8_t { Yes, All, Skip, Cancel };

struct UuFailure {
    enum class Kind : std::uint8_t { CannotOpen, TooShort, CannotRead, CannotWrite };

    Kind kind;
    std::string path;
    host::DosError error = host::DosError::None;
};

// The user, as the encoder sees them.
class UuEncodeObserver {
public:
    virtual bool PollUuCancel() = 0;  // between sections
    virtual void ShowUuSection(std::string_view name) = 0;
    virtual ReplaceAnswer AskReplace(std::string_view path) = 0;
    virtual void Report(const UuFailure& failure) = 0;

protected:
    ~UuEncodeObserver() = default;
};

// Writes the sections, each whole or not at all. True when every section was written.
bool EncodeUuFile(const UuEncodePlan& plan, UuEncodeObserver& observer);

}  // namespace fileops
