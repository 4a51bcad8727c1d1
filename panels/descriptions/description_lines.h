#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/result.h"

// The lines of a description file.

namespace panels {

struct DescriptionLine {
    explicit DescriptionLine(std::string line);
    // The line that describes a file.
    static std::string Compose(std::string_view name, std::string_view text);

    bool IsEntry() const { return !name.empty(); }
    bool IsContinuation() const;
    std::string_view Text() const { return std::string_view(whole).substr(textStart); }

    std::string whole;
    std::string name;  // without its quotes
    std::size_t textStart = 0;
};

// A description file as it was read, with an index of its entries.
class DescriptionLines {
public:
    // A missing file has no lines. Anything but a regular file, even a link to one, is `AccessDenied`.
    static host::Result<DescriptionLines> Read(std::string_view descFile);

    const std::vector<DescriptionLine>& Lines() const { return lines_; }
    // The indexes of the lines that describe a file; the first is the one to show.
    std::vector<std::size_t> Find(std::string_view name, std::string_view shortName = {}) const;

private:
    bool NamesAnotherFile(const DescriptionLine& line, std::string_view name) const;

    std::string directory_;
    std::vector<DescriptionLine> lines_;
    std::unordered_map<std::string, std::vector<std::size_t>> byUpperName_;
};

}  // namespace panels
