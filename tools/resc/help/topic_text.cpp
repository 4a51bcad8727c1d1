/*
 * Compiles one help topic from its source lines into paragraphs and cross references. Each line is
 * sorted by its indent and first characters: prose is gathered until something ends it, while
 * tables and contents lists are written line by line. All of them add their characters to one
 * running text between StartParagraph and EndParagraph, and references record their offsets in
 * that text. The title is written first, as an emphasised heading with a rule of the same length
 * under it.
 */
#include "tools/resc/help/topic_text.h"

#include <algorithm>

#include "tools/resc/stored_view.h"

namespace resc {
namespace {

constexpr int kMarking = 65520;  // A reference to this context is emphasis, not a link.
constexpr std::size_t kMaxLineWidth = 66;
// Paragraph lengths and reference offsets are stored as words, which can count no further.
constexpr std::size_t kMaxTopicSize = 0xFFFF;
constexpr std::size_t kTableIndent = 2;
constexpr char kUnbreakableBlank = '\xFF';
constexpr char kRule = '\xC4';
constexpr char kBullet = '\x07';

class TopicWriter {
public:
    explicit TopicWriter(HelpBook& book) : book_(book) {}

    Bytes Write(const HelpBook::Topic& topic) {
        Heading(topic.where, topic.title);
        text_.append(topic.title.size(), kRule);
        EndParagraph(false);

        int margin = 0;
        for (const Line& line : topic.body) {
            // Zero means that no indent has been seen yet, so the first indented line sets the
            // margin for the rest.
            if (margin == 0) margin = line.indent;
            AddLine(line, margin);
        }
        // The last prose has no following line to end it.
        EndProse();
        if (text_.size() > kMaxTopicSize) Fail(topic.where, "the topic is too long");
        return Bytes().Object(type::HelpTopic,
                              Bytes().Word(paragraphCount_).Raw(paragraphs_).Word(referenceCount_).Raw(references_));
    }

private:
    void AddLine(const Line& line, int margin) {
        if (line.text.empty()) {
            // The prose must be ended before the gap is noted, or the gap would be written in
            // front of it instead of behind.
            EndProse();
            // The gap is only noted here. Several blank lines therefore make one gap, and blank
            // lines at the end of the topic make none.
            gapPending_ = true;
        } else if (line.indent < margin) {
            Fail(line.where, "this line is indented less than the topic's first");
        } else if (line.indent > margin && !inListItem_) {
            // A deeper indent means a table line, except in a list item, where it merely continues
            // the item. A blank line ends the item, so a deeper line after it is a table again.
            EndProse();
            Verbatim(line);
        } else if (line.text.starts_with("@contents ")) {
            EndProse();
            Contents(line);
        } else {
            Prose(line);
        }
    }

    // Prose is gathered up to the end of its paragraph, so that a link may run over two lines.
    void Prose(const Line& line) {
        if (line.text.starts_with("- ")) {
            // This clears inListItem_ when it ends a previous item, so it has to come before the
            // flag is set.
            EndProse();
            inListItem_ = true;
            // Only the hyphen is replaced, so "- Open" keeps its blank behind the bullet.
            prose_ = {line.where, 0, kBullet + line.text.substr(1)};
        } else if (prose_.text.empty()) {
            prose_ = line;
        } else {
            prose_.text += " " + line.text;
        }
    }

    void EndProse() {
        // Callers may end prose at any time; with none gathered, nothing is written.
        if (prose_.text.empty()) return;
        StartParagraph();
        Markup(prose_);
        EndParagraph(true);
        prose_.text.clear();
        inListItem_ = false;
    }

    void Verbatim(const Line& line) {
        StartParagraph();
        // The margin is the smallest indent of the table so far. Lines indented by 6 and 8 get 2
        // and 4 blanks, and the subtraction below cannot go negative.
        if (tableMargin_ == 0 || line.indent < tableMargin_) tableMargin_ = line.indent;
        text_.append(kTableIndent + static_cast<std::size_t>(line.indent - tableMargin_), ' ');
        Markup(line);
        // The width is checked after the markup is resolved, because braces, backquotes and link
        // targets take no columns.
        if (text_.size() - paragraphStart_ > kMaxLineWidth) Fail(line.where, "the line is wider than 66 columns");
        EndParagraph(false);
    }

    void Contents(const Line& line) {
        Statement directive(line);
        directive.Word("@contents");
        const auto topics = book_.TakeContents(directive.Word("a folder"));
        const std::string heading = directive.String("a heading");
        directive.CheckAllRead();
        // A folder with no topics left gets no heading either. That includes a folder that an
        // earlier line has already taken.
        if (topics.empty()) return;

        gapPending_ = true;
        Heading(line.where, heading);
        for (const HelpBook::Topic* topic : topics) {
            text_.append(kTableIndent, ' ');
            Reference(topic->where, topic->title, topic->context);
            EndParagraph(false);
        }
    }

    void Heading(const Location& where, const std::string& words) {
        StartParagraph();
        Reference(where, words, kMarking);
        EndParagraph(false);
    }

    // Copies plain text up to the next brace or backquote, handles what it encloses, and goes on
    // behind the closing sign.
    void Markup(const Line& line) {
        std::string_view rest = line.text;
        for (text_ += TakeUntil(rest, "{`"); !rest.empty(); text_ += TakeUntil(rest, "{`")) {
            const bool isLink = rest.front() == '{';
            rest.remove_prefix(1);
            const std::string inside = TakeUntil(rest, isLink ? "}" : "`");
            // TakeUntil stops in front of the closing sign, so an empty rest means that there was
            // none.
            if (rest.empty()) Fail(line.where, isLink ? "a { is not closed" : "a ` is not closed");
            rest.remove_prefix(1);
            if (isLink) {
                Link(line.where, inside);
            } else {
                Reference(line.where, inside, kMarking);
            }
        }
    }

    // Any other backslash stands for itself, as paths need.
    static std::string TakeUntil(std::string_view& rest, std::string_view stops) {
        std::string taken;
        while (!rest.empty() && stops.find(rest.front()) == stops.npos) {
            // Dropping the backslash lets the next character through untested: "\{" gives a plain
            // brace, while "C:\DOS" keeps its backslash.
            if (rest.starts_with("\\{") || rest.starts_with("\\`") || rest.starts_with("\\\\")) rest.remove_prefix(1);
            taken += rest.front();
            rest.remove_prefix(1);
        }
        return taken;
    }

    void Link(const Location& where, const std::string& inside) {
        // The last bar divides words from name, so "a|b|Copy" shows "a|b" and leads to Copy.
        // Without a bar the title of the target is shown.
        const std::size_t bar = inside.rfind('|');
        const bool hasWords = bar != std::string::npos;
        const HelpBook::Topic& target = book_.Target(hasWords ? inside.substr(bar + 1) : inside, where);
        Reference(where, hasWords ? inside.substr(0, bar) : target.title, target.context);
    }

    // A reference is drawn on one line, so it must not be wrapped.
    void Reference(const Location& where, std::string words, int context) {
        if (words.empty() || words.size() > kMaxLineWidth) Fail(where, Quoted(words) + " must be 1 to 66 characters");
        std::replace(words.begin(), words.end(), ' ', kUnbreakableBlank);
        // Offsets count from 1: after 10 characters the reference starts at 11. The entry must be
        // made before the words are added to the text.
        references_.Word(context).Word(std::ssize(text_) + 1).Byte(std::ssize(words));
        ++referenceCount_;
        text_ += words;
    }

    void StartParagraph() {
        // A gap is an empty paragraph. It has to be closed before the caller adds any characters,
        // or they would become part of it.
        if (gapPending_) EndParagraph(false);
        gapPending_ = false;
    }

    void EndParagraph(bool wraps) {
        text_ += '\r';
        const std::string_view paragraph = std::string_view(text_).substr(paragraphStart_);
        // The stored length includes the final carriage return.
        paragraphs_.Word(std::ssize(paragraph)).Byte(wraps).Raw(paragraph);
        ++paragraphCount_;
        paragraphStart_ = text_.size();
        // Wrapped prose ends a table, so the next one finds its own margin. Gaps do not wrap, so a
        // table keeps its margin across blank lines.
        if (wraps) tableMargin_ = 0;
    }

    HelpBook& book_;
    std::string text_;  // All paragraphs so far, over which references count their offsets.
    std::size_t paragraphStart_ = 0;
    Line prose_;
    bool inListItem_ = false;
    bool gapPending_ = false;
    int tableMargin_ = 0;
    Bytes paragraphs_;
    Bytes references_;
    int paragraphCount_ = 0;
    int referenceCount_ = 0;
};

}  // namespace

// A new writer for each topic makes offsets and counts start afresh.
Bytes CompileTopic(const HelpBook::Topic& topic, HelpBook& book) { return TopicWriter(book).Write(topic); }

}  // namespace resc
