#include "core/files/ini_file.h"

#include <algorithm>
#include <cstdint>

#include "core/files/files.h"
#include "core/text/letter_case.h"

namespace core {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool IsHeader(std::string_view line) { return line.starts_with('[') && line.ends_with(']'); }

bool IsComment(std::string_view line) { return line.starts_with(';'); }

std::optional<std::string_view> KeyOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == line.npos || IsComment(line)) return std::nullopt;
    std::string_view key = line.substr(0, equals);
    while (!key.empty() && static_cast<std::uint8_t>(key.back()) <= ' ') key.remove_suffix(1);
    return key;
}

std::string_view Unquoted(std::string_view value) {
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

// CR and LF make a pair in either order.
std::size_t LineEndLength(std::string_view text) {
    return text.starts_with("\r\n") || text.starts_with("\n\r") ? 2 : std::min<std::size_t>(text.size(), 1);
}

}  // namespace

TIniFile::TIniFile(std::string_view path) : path_(MatchCase(path)) {
    const auto contents = LoadFile(path_);
    if (!contents) {
        if (contents.Error() != DosError::FileNotFound) loaded_ = contents.Error();
        return;
    }
    for (std::string_view rest = *contents; !rest.empty();) {
        const std::size_t length = std::min(rest.find_first_of(kLineEnd), rest.size());
        const std::size_t endLength = LineEndLength(rest.substr(length));
        lines_.push_back({std::string(rest.substr(0, length)), std::string(rest.substr(length, endLength))});
        rest.remove_prefix(length + endLength);
    }
}

std::optional<TIniFile::Body> TIniFile::FindSection(std::string_view name) const {
    for (std::size_t header = 0; header < lines_.size(); ++header) {
        const std::string_view text = lines_[header].text;
        if (!IsHeader(text) || !EqualsNoCase(text.substr(1, text.size() - 2), name)) continue;
        Body body{header + 1, header + 1};
        while (body.end < lines_.size() && !IsHeader(lines_[body.end].text)) ++body.end;
        return body;
    }
    return std::nullopt;
}

std::optional<std::size_t> TIniFile::FindKey(Body body, std::string_view key) const {
    for (std::size_t index = body.begin; index < body.end; ++index) {
        if (const auto found = KeyOf(lines_[index].text); found && EqualsNoCase(*found, key)) return index;
    }
    return std::nullopt;
}

TIniFile::Body TIniFile::AddSection(std::string_view name) {
    if (lines_.empty() || !lines_.back().end.empty()) lines_.emplace_back();
    lines_.back().end = kLineEnd;
    lines_.push_back({'[' + std::string(name) + ']', std::string(kLineEnd)});
    return {lines_.size(), lines_.size()};
}

std::optional<std::string> TIniFile::FindProfileString(std::string_view section, std::string_view key) const {
    const auto body = FindSection(section);
    const auto index = body ? FindKey(*body, key) : std::nullopt;
    if (!index) return std::nullopt;
    const std::string_view line = lines_[*index].text;
    return std::string(Unquoted(line.substr(line.find('=') + 1)));
}

std::string TIniFile::GetProfileString(std::string_view section, std::string_view key,
                                       std::string_view fallback) const {
    return FindProfileString(section, key).value_or(std::string(fallback));
}

std::vector<std::string> TIniFile::GetProfileKeys(std::string_view section) const {
    std::vector<std::string> keys;
    const Body body = FindSection(section).value_or(Body{});
    for (std::size_t index = body.begin; index < body.end; ++index) {
        if (const auto key = KeyOf(lines_[index].text)) keys.emplace_back(*key);
    }
    return keys;
}

bool TIniFile::WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
    if (value.size() > kMaxValueLength || value.find_first_of(kLineEnd) != value.npos) return false;
    // A value that looks quoted gets quotes of its own, which the reader takes off again.
    const std::string stored = Unquoted(value) == value ? std::string(value) : '"' + std::string(value) + '"';
    Line line{std::string(key) + '=' + stored, std::string(kLineEnd)};

    const auto found = FindSection(section);
    const Body body = found ? *found : AddSection(section);
    if (const auto index = FindKey(body, key)) {
        if (lines_[*index].text == line.text) return true;
        lines_[*index] = std::move(line);
    } else {
        if (Line& header = lines_[body.begin - 1]; header.end.empty()) header.end = kLineEnd;
        lines_.insert(lines_.begin() + body.begin, std::move(line));
    }
    changed_ = true;
    return true;
}

void TIniFile::DeleteProfileKey(std::string_view section, std::string_view key) {
    const auto index = FindKey(FindSection(section).value_or(Body{}), key);
    if (!index) return;
    lines_.erase(lines_.begin() + *index);
    changed_ = true;
}

void TIniFile::ClearProfileSection(std::string_view section) {
    const Body body = FindSection(section).value_or(Body{});
    const auto end = lines_.begin() + body.end;
    const auto kept =
        std::remove_if(lines_.begin() + body.begin, end, [](const Line& line) { return !IsComment(line.text); });
    changed_ |= kept != end;
    lines_.erase(kept, end);
}

host::Status TIniFile::CloseProfile() {
    if (!changed_) return {};
    if (!loaded_) return loaded_;
    std::string contents;
    for (const Line& line : lines_) contents += line.text + line.end;
    const host::Status saved = SaveFile(path_, contents);
    changed_ = !saved;
    return saved;
}

}  // namespace core
