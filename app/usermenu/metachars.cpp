/*
 * Replaces the metacharacters of a text with names, directories and properties of the panels'
 * files. Expand walks the text once and passes each piece to a Sink, which decides how it is
 * written: ShellSink appends to a shell command and remembers a failure, while TextSink collects a
 * string in one of the raw forms. Plain characters gather in a buffer that is flushed before
 * anything is inserted, which keeps the output in order. Both ExpandMetachars functions only
 * choose the sink and return its result.
 */
#include "app/usermenu/metachars.h"

#include <cmath>

#include "app/run/pending_open.h"
#include "core/files/paths.h"
#include "core/files/unique_file.h"
#include "core/text/numbers.h"
#include "core/time/date_text.h"
#include "host/text/cp866.h"
#include "tui/text/hot_text.h"

namespace app {
namespace {

using namespace core;

constexpr std::size_t kDateColumns = 10;
constexpr int kPercent = 100;

// Where the expansion writes: a shell command, or plain text.
class Sink {
public:
    virtual void Literal(std::string_view text) = 0;
    virtual void Name(std::string_view name) = 0;
    // A directory as a DOS path, with its separator at the end or not.
    virtual void Directory(std::string_view path, bool withSeparator) = 0;
    virtual void Root(std::string_view path) = 0;
    virtual void Value(std::string_view value) = 0;
    virtual host::Status Result() const { return {}; }

protected:
    // Protected and not virtual: a sink cannot be deleted through the base, and both kinds live on
    // the stack.
    ~Sink() = default;
};

std::string_view RootOf(std::string_view path) {
    // For "C:\DOS" the colon is at 1 and the root is "C:"; a path without a colon has an empty
    // root.
    const std::size_t colon = path.find(':');
    return colon == std::string_view::npos ? std::string_view() : path.substr(0, colon + 1);
}

class ShellSink final : public Sink {
public:
    explicit ShellSink(host::ShellText& command) : command_(command) {}

    void Literal(std::string_view text) override { command_.Append(text); }
    void Name(std::string_view name) override { command_.AppendName(name); }
    void Value(std::string_view value) override { command_.AppendValue(value); }

    // A host path has no drive: its root is "/", which the directory forms hold already.
    void Root(std::string_view path) override {
        // Nothing is appended here; the form only fails when the directory has no host path to
        // give.
        if (!host::ShellPath(WithSeparator(path))) status_ = host::DosError::AccessDenied;
    }

    void Directory(std::string_view path, bool withSeparator) override {
        if (path.empty()) return;
        // "C:\" has 3 characters and its root "C:" has 2, so the test below recognizes the top of
        // a drive by length alone.
        const std::string dir = WithSeparator(path);
        // At the root "#/" is empty, as it is on a DOS drive.
        if (!withSeparator && dir.size() == RootOf(dir).size() + 1) return;
        const host::Status appended = command_.AppendPath(withSeparator ? dir : WithoutSeparator(dir));
        // A failure stays recorded even if later directories succeed, and the expansion still runs
        // to the end of the text.
        if (!appended) status_ = appended;
    }

    host::Status Result() const override { return status_; }

private:
    host::ShellText& command_;
    host::Status status_;
};

class TextSink final : public Sink {
public:
    explicit TextSink(RawForm form) : form_(form) {}

    void Literal(std::string_view text) override { text_ += text; }
    void Name(std::string_view name) override { Quoted(name); }
    void Value(std::string_view value) override { Quoted(value); }

    void Root(std::string_view path) override {
        if (form_ == RawForm::Title) text_ += RootOf(path);
    }

    void Directory(std::string_view path, bool withSeparator) override {
        if (path.empty()) return;
        std::string shown;
        if (form_ == RawForm::Title) {
            // For "C:\DOS" this gives "\DOS\", since Root writes the "C:" on its own.
            shown = WithSeparator(path).substr(RootOf(path).size());
        } else {
            // Without a host path the DOS path is put in instead, so this sink does not fail where
            // ShellSink would.
            shown = host::ShellPath(WithSeparator(path)).ValueOr(WithSeparator(path));
        }
        if (!withSeparator && !shown.empty()) shown.pop_back();
        Quoted(shown);
    }

    // The text may be moved out, so this is to be called once, after the expansion.
    std::string Take() { return form_ == RawForm::HostBytes ? host::TextToUtf8(text_) : std::move(text_); }

private:
    // In a title no "~" of a name marks a hot key.
    void Quoted(std::string_view text) {
        if (form_ != RawForm::Title) {
            text_ += text;
            return;
        }
        text_ += tui::kLiteralMark;
        text_ += text;
        text_ += tui::kLiteralMark;
    }

    RawForm form_;
    std::string text_;
};

bool IsActive(char prefix) { return prefix == '!' || prefix == '#'; }
bool IsShort(char prefix) { return prefix == '!' || prefix == '$'; }
bool IsPrefix(char c) { return c == '!' || c == '#' || c == '$' || c == '&'; }

// The name that a prefix stands for: the real 8.3 name where the drive has one, else the real name.
std::string NameFor(const PanelFile& file, char prefix) {
    return IsShort(prefix) && !file.shortName.empty() ? file.shortName : file.name;
}

std::size_t ExtensionStart(std::string_view name) {
    // "a.tar.gz" gives 5, the last dot. A name with no dot, or with its only dot at the start, has
    // no extension; its length is returned then, so that both halves are still valid substrings.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name.size() : dot;
}

std::string Ratio(const PanelFile& file) {
    // An empty file would divide by zero below. Otherwise 300 packed bytes of 1200 give "25%".
    if (file.size == 0) return "0%";
    const auto ratio = std::llround(static_cast<double>(file.packedSize) * kPercent / static_cast<double>(file.size));
    return IntToStr(ratio) + '%';
}

// The value of a property form, or nothing for a letter that has none.
std::optional<std::string> Property(const PanelFile* file, char letter, bool active, std::string* filterName,
                                    Sink& sink) {
    const bool isDir = file && file->attr.Has(host::FileAttr::Directory);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes from 80h up have where char is signed.
    switch (static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))) {
        case 'A': return file ? AttrLetters(file->attr) : "";
        case 'C': return file && !isDir ? IntToStr(file->packedSize) : "";
        case 'D': return file ? FormatDateTime(file->time).substr(0, kDateColumns) : "";
        case 'R': return file ? Ratio(*file) : "";
        case 'S': return file && !isDir ? IntToStr(file->size) : "";
        case 'T': return file ? TimeToStr(file->time.hour, file->time.minute, file->time.second) : "";
        case 'Z': return file ? file->description : "";
        case 'F': {
            // Returning nothing makes Expand keep "&%F" and "$%F" as they are written.
            if (!active) return std::nullopt;
            auto name = UniqueName(NewUniqueNumber(), "flt");
            if (!name) return "";
            AdoptTempCopy(*name);
            if (filterName) *filterName = *name;
            // The new name goes to the sink directly, in two parts, so that each is written by the
            // rules for its kind. The empty result then leaves Expand nothing more to add.
            sink.Directory(GetDirPart(*name), true);
            sink.Name(GetFileName(*name));
            return "";
        }
        default: return std::nullopt;
    }
}

// Whether the prefix stands before a "%" anywhere, not counting a doubled prefix.
bool HasPropertyForm(std::string_view text, char prefix) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != prefix) continue;
        // Skipping both characters of a pair keeps "!!%S" from counting, while in "!!!%S" the
        // third "!" does.
        if (text[i + 1] == prefix) {
            ++i;
        } else if (text[i + 1] == '%') {
            return true;
        }
    }
    return false;
}

// The text is read once, from left to right, so that nothing put in is read again.
void Expand(std::string_view text, const PanelFilesQuery& files, Sink& sink, std::string* filterName) {
    // "#%" is a property only where no "!%" is, and "&%" only where no "$%" is.
    const bool shortActiveProps = HasPropertyForm(text, '!');
    // Both flags look at the whole text in advance, so a "$%" near the end already changes how an
    // "&%" at the start is read.
    const bool shortOtherProps = HasPropertyForm(text, '$');
    std::string literal;
    const auto flush = [&] {
        if (!literal.empty()) sink.Literal(literal);
        literal.clear();
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';

        // Doubled prefixes are tested first, so that "##%S" comes out as the text "#%S" and not as
        // a size.
        if (IsPrefix(c) && next == c) {
            literal += c;
            ++i;
            continue;
        }
        if (c == '.' && IsPrefix(next)) {
            const PanelFile* file = IsActive(next) ? files.active ? &*files.active : nullptr
                                    : files.other  ? &*files.other
                                                   : nullptr;
            flush();
            if (file) {
                const std::string name = NameFor(*file, next);
                const std::size_t dot = ExtensionStart(name);
                // A name without an extension adds nothing, not even the dot: "#.#" on "README"
                // gives "README".
                if (dot < name.size()) sink.Name(std::string_view(name).substr(dot));
            }
            ++i;
            continue;
        }
        if (!IsPrefix(c)) {
            literal += c;
            continue;
        }

        const PanelFile* file = IsActive(c)   ? files.active ? &*files.active : nullptr
                                : files.other ? &*files.other
                                              : nullptr;
        if (next == ':' || next == '\\' || next == '/') {
            flush();
            if (file && next == ':') sink.Root(file->directory);
            if (file && next != ':') sink.Directory(file->directory, next == '\\');
            ++i;
            continue;
        }
        // A "%" counts only with a letter after it. Where the flags rule the form out, the prefix
        // falls through to the name without extension below, and "%S" stays as text.
        const bool isProperty =
            next == '%' && i + 2 < text.size() &&
            ((c == '!' || c == '$') || (c == '#' && !shortActiveProps) || (c == '&' && !shortOtherProps));
        if (isProperty) {
            flush();
            if (const auto value = Property(file, text[i + 2], IsActive(c), filterName, sink)) {
                if (!value->empty()) sink.Value(*value);
                i += 2;
                continue;
            }
            // A letter without a property leaves all three characters as they were, so "#%Q" comes
            // out unchanged.
            literal += text.substr(i, 3);
            i += 2;
            continue;
        }
        flush();
        if (file) {
            const std::string name = NameFor(*file, c);
            sink.Name(std::string_view(name).substr(0, ExtensionStart(name)));
        }
    }
    flush();
}

}  // namespace

std::string ExpandMetachars(std::string_view text, const PanelFilesQuery& files, RawForm form) {
    TextSink sink(form);
    Expand(text, files, sink, nullptr);
    return sink.Take();
}

host::Status ExpandMetachars(host::ShellText& command, std::string_view text, const PanelFilesQuery& files,
                             std::string* filterName) {
    ShellSink sink(command);
    // The command grows while the text is read, so after a failure it holds an incomplete line;
    // ComposeBatch then gives up the whole batch.
    Expand(text, files, sink, filterName);
    return sink.Result();
}

}  // namespace app
