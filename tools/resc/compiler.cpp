/*
 * Turns resource sources into headers, binary files and dialog sketches. Reading a declaration
 * enters its name and number in the catalog and usually queues a step that compiles its body; the
 * queued bodies run next, then the dialogs modelled on others. Errors are collected, so a phase
 * runs to its end, but the next one starts only when there are none. At last the statements are
 * checked for unread parts and the files are put together.
 */
#include "tools/resc/compiler.h"

#include <deque>
#include <functional>

#include "tools/resc/containers.h"
#include "tools/resc/dialogs/dialog.h"
#include "tools/resc/header.h"
#include "tools/resc/help/help_book.h"
#include "tools/resc/menus/key_table.h"
#include "tools/resc/menus/menu_bar.h"
#include "tools/resc/menus/status_line.h"

namespace resc {
namespace {

constexpr Limits kEntryNumbers{0, 127};
constexpr Limits kHelpContexts{0, 65519};

// "resources/panels/filter.res" becomes "resources/panels/filter.h".
std::string HeaderPath(const std::string& sourceName) { return sourceName.substr(0, sourceName.rfind('.')) + ".h"; }

// "panels" for "resources/panels/filter.res".
std::string FolderOf(const std::string& sourceName) {
    // Without a slash, find gives npos, and adding 1 wraps to 0, so the whole name is returned.
    const std::size_t start = sourceName.find('/') + 1;
    return sourceName.substr(start, sourceName.find('/', start) - start);
}

// Reads all names first and compiles the rest afterwards, so that the order of the files does not matter.
class Compiler {
public:
    Output Run(const std::vector<Source>& sources) {
        for (const Source& source : sources) Attempt([&] { Read(source); });
        for (const auto* steps : {&bodies_, &dependents_}) {
            if (!output_.errors.empty()) break;
            for (const auto& step : *steps) Attempt(step);
        }
        if (output_.errors.empty()) {
            // Waits until the bodies have been compiled: before that, their words would count as
            // unread.
            for (const Statement& statement : statements_) Attempt([&] { statement.CheckAllRead(); });
            Attempt([&] { Finish(); });
        }
        // Empties the member, so a Compiler is good for a single Run.
        return std::move(output_);
    }

private:
    struct Named {
        std::string name;
        int number;
    };

    struct Dialog {
        std::string sourceName;
        std::vector<Statement> unreadBody;
        Record record;
    };

    // An Error ends this step alone and is kept for the output; other exceptions pass through.
    void Attempt(const std::function<void()>& step) {
        try {
            step();
        } catch (const Error& error) {
            output_.errors.push_back(error);
        }
    }

    void Read(const Source& source) {
        // Makes the header even if the source declares nothing, and before a reader asks for it:
        // HeaderOf uses at(), which throws when the entry is missing.
        headers_[source.name];
        // Blocks are attempted one by one, so that an error in one declaration does not hide those
        // in the next.
        for (const Block& block : SplitIntoBlocks(source.name, source.utf8)) Attempt([&] { Read(block); });
    }

    void Read(const Block& block) {
        static const std::map<std::string, void (Compiler::*)(Statement&)> kReaders{
            {"text", &Compiler::ReadText},         {"command", &Compiler::ReadCommand},
            {"dialog", &Compiler::ReadDialog},     {"menubar", &Compiler::ReadMenuBar},
            {"keytable", &Compiler::ReadKeyTable}, {"statusline", &Compiler::ReadStatusLine},
            {"status", &Compiler::ReadStatus},     {"keys", &Compiler::ReadKeys},
            {"palette", &Compiler::ReadPalette},
        };
        Statement& statement = statements_.emplace_back(block.head);
        const std::string keyword = statement.Word("a declaration");
        // The body of a help topic stays as lines of text; the other kinds get theirs as child
        // statements, which must be adopted before the reader runs.
        if (keyword == "help") return ReadHelp(statement, block.body);

        const auto reader = kReaders.find(keyword);
        if (reader == kReaders.end()) Fail(statement.Where(), Quoted(keyword) + " is no kind of declaration");
        statement.Adopt(block.body);
        (this->*reader->second)(statement);
    }

    Header& HeaderOf(const Statement& statement) { return headers_.at(statement.Where().file); }

    // Reads the name before the number, the order in which they stand in the source.
    Named Declare(Statement& statement, Kind kind, Limits limits, bool reused = false) {
        const std::string name = CheckedTypeName(statement.Where(), statement.Word("a name"));
        const int number = statement.Number("the number", limits);
        catalog_.Declare(kind, name, number, statement.Where(), reused);
        return {name, number};
    }

    int DeclareId(Statement& statement, Kind kind, Limits limits, bool reused = false) {
        const auto [name, number] = Declare(statement, kind, limits, reused);
        // Reached only if the catalog accepted the name and number, as Declare throws otherwise.
        HeaderOf(statement).AddId(kind, name, number);
        return number;
    }

    void ReadText(Statement& statement) {
        const int number = DeclareId(statement, Kind::Text, kWordLimits);
        // The text may follow on the same line or stand in the lines below; it is missing when
        // both are empty.
        if (statement.AtEnd() && statement.Children().empty()) Fail(statement.Where(), "expected a text in quotes");
        // Declare has refused a second text with this number, so Str starts on an empty entry.
        texts_[number].Str(statement.Where(), statement.LongString("a text"));
    }

    void ReadCommand(Statement& statement) {
        // The flag is taken out first, since arguments are evaluated before DeclareId reads the
        // name and number.
        DeclareId(statement, Kind::Command, kWordLimits, statement.Flag("reused"));
    }

    void ReadHelp(Statement& statement, const std::vector<Line>& body) {
        const int context = DeclareId(statement, Kind::Help, kHelpContexts);
        help_.Declare(context, statement, body, FolderOf(statement.Where().file));
        // Compiled later, when the names from the other files are known.
        bodies_.push_back([this, context] { help_.Compile(context); });
    }

    void ReadMenuBar(Statement& statement) {
        const int number = DeclareId(statement, Kind::Entry, kEntryNumbers);
        // `statement` refers to an element of statements_, which outlives this call; `number` is a
        // local and must be copied.
        bodies_.push_back([&, number] { entries_[number] = CompileMenuBar(statement, catalog_); });
    }

    void ReadKeyTable(Statement& statement) {
        const int number = DeclareId(statement, Kind::Entry, kEntryNumbers);
        bodies_.push_back([&, number] { entries_[number] = CompileKeyTable(statement, catalog_); });
    }

    void ReadStatusLine(Statement& statement) {
        // Just the number is noted; Finish fills in the content once the status and keys blocks
        // have been compiled.
        statusEntries_.push_back(DeclareId(statement, Kind::Entry, kEntryNumbers));
    }

    void ReadStatus(Statement& statement) {
        bodies_.push_back([&] { statusLine_.AddStatus(statement); });
    }

    void ReadKeys(Statement& statement) {
        bodies_.push_back([&] { statusLine_.AddKeys(statement); });
    }

    void ReadPalette(Statement& statement) {
        // Read at once rather than queued, so the palette is complete before the first body is
        // compiled.
        catalog_.palette.Read(statement);
        HeaderOf(statement).AddDefinition("DefaultColors", catalog_.palette.Definitions());
    }

    void ReadDialog(Statement& statement) {
        const Named id = Declare(statement, Kind::Entry, kEntryNumbers);
        if (const auto model = statement.Option("like")) {
            dependents_.push_back([&, id, model] { CompileLikeDialog(statement, id, *model); });
            return;
        }
        // Keeps a copy of the children from before they are read, for dialogs that are like this
        // one and have no body of their own.
        dialogs_[id.name] = {statement.Where().file, statement.Children()};
        bodies_.push_back([&, id] {
            // The record is stored as well as used here, because the dependents compare theirs
            // with it.
            const Record& record = dialogs_.at(id.name).record = AddDialog(statement, statement.Children(), id);
            HeaderOf(statement).AddDefinition("Dlg", "\n" + record.Definition(id.name + "Data"));
            HeaderOf(statement).AddDialog(id.name, id.number, id.name + "Data");
        });
    }

    void CompileLikeDialog(Statement& statement, const Named& id, const std::string& modelName) {
        // A dialog that is itself like another is not entered in dialogs_, so it cannot serve as a
        // model.
        const auto found = dialogs_.find(modelName);
        if (found == dialogs_.end())
            Fail(statement.Where(), Quoted(modelName) + " is no dialog with a record of its own");
        const Dialog& model = found->second;

        if (statement.Children().empty()) statement.Children() = model.unreadBody;
        // Both dialogs use the model's data structure, so their records must match exactly.
        if (AddDialog(statement, statement.Children(), id) != model.record) {
            Fail(statement.Where(),
                 "the fields, named controls, spaces or histories differ from those of " + modelName);
        }
        // The structure is defined in the header of the model's source; in the same source it is
        // already at hand.
        if (model.sourceName != statement.Where().file) HeaderOf(statement).Include(HeaderPath(model.sourceName));
        HeaderOf(statement).AddDialog(id.name, id.number, modelName + "Data");
    }

    Record AddDialog(Statement& head, std::vector<Statement>& body, const Named& id) {
        CompiledDialog dialog = CompileDialog(head, body, catalog_);
        entries_[id.number] = std::move(dialog.stored);
        output_.sketches[id.name] = std::move(dialog.sketch);
        return dialog.record;
    }

    void Finish() {
        const Bytes statusLine = statusLine_.Stored();
        // The same bytes go under the number of each statusline declaration.
        for (const int number : statusEntries_) entries_[number] = statusLine;
        output_.files = {
            {"LNG", LanguageFile(texts_).Data()}, {"DLG", DialogFile(entries_).Data()}, {"HLP", help_.Stored().Data()}};
        for (const auto& [name, header] : headers_) output_.headers[HeaderPath(name)] = header.Text(name);
    }

    Output output_;
    Catalog catalog_;
    // A deque, because queued steps hold references to its elements, and emplace_back leaves those
    // valid where a vector could move them.
    std::deque<Statement> statements_;
    std::vector<std::function<void()>> bodies_;
    std::vector<std::function<void()>> dependents_;  // Those that build on another's body.

    std::map<std::string, Header> headers_;
    std::map<int, Bytes> texts_;
    std::map<int, Bytes> entries_;
    // Without the dialogs that are like another.
    std::map<std::string, Dialog> dialogs_;
    // Members are built in the order of their declaration, so catalog_ has to stand above the two
    // that are given it.
    HelpBook help_{catalog_};
    StatusLine statusLine_{catalog_};
    std::vector<int> statusEntries_;
};

}  // namespace

Output Compile(const std::vector<Source>& sources) { return Compiler().Run(sources); }

}  // namespace resc
