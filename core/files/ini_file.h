#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/result.h"

namespace core {

// A settings file of "[Section]" and "Key=Value" lines, for one batch of reads and writes. Names are compared without
// regard to case, and the first of two equal ones counts. Whatever is not written keeps its bytes.
class TIniFile {
public:
    static constexpr std::size_t kMaxValueLength = 255;

    // A missing file is empty. So is one that cannot be read, but that one is never written over.
    explicit TIniFile(std::string_view path);

    // The value, without the quotes that enclose it.
    std::optional<std::string> FindProfileString(std::string_view section, std::string_view key) const;
    std::string GetProfileString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    std::vector<std::string> GetProfileKeys(std::string_view section) const;

    // A key keeps its place; a new one comes first in its section, and a new section last in the file. A value that
    // is too long or holds a line end is refused; any other is read back as it was written.
    bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);
    void DeleteProfileKey(std::string_view section, std::string_view key);
    // Leaves the header and the comments.
    void ClearProfileSection(std::string_view section);

    // A failure when the file is there but cannot be read.
    const host::Status& ReadStatus() const { return loaded_; }

    // Saves the changes, if there are any: all of them or, on failure, none. Without this call they are dropped.
    host::Status CloseProfile();

private:
    struct Line {
        std::string text;
        std::string end;
    };

    // The lines between a section's header and the next.
    struct Body {
        std::size_t begin;
        std::size_t end;
    };

    std::optional<Body> FindSection(std::string_view name) const;
    std::optional<std::size_t> FindKey(Body body, std::string_view key) const;
    Body AddSection(std::string_view name);

    std::string path_;
    std::vector<Line> lines_;
    host::Status loaded_;
    bool changed_ = false;
};

}  // namespace core
