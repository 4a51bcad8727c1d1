/*
 * Gathers help topics, resolves the names that lead to them, and lays out the help file. Declare
 * must have seen the topics before Compile runs, because compiling looks up other topics and takes
 * the contents lists. Stored comes last: it joins the compiled topics behind a header and appends
 * an index from context to position.
 */
#include "tools/resc/help/help_book.h"

#include <algorithm>

#include "tools/resc/help/topic_text.h"
#include "tools/resc/stored_view.h"

namespace resc {
namespace {

constexpr int kHeaderSize = 12;
constexpr int kSizeNotCounted = 8;

Bytes StoredIndex(std::map<int, std::int64_t> positions) {
    // The search settles for the next higher context, so each gap ends in an entry that says "no topic".
    for (const auto& entry : positions) {
        // Topics 3 and 5 add entries 2 and 4 with position 0, so a search for 4 does not end at 5.
        // An existing neighbour stays as it is, since emplace never overwrites, and the new key
        // lies behind the loop, so it is not visited.
        if (entry.first > 0) positions.emplace(entry.first - 1, 0);
    }
    Bytes out;
    out.Word(std::ssize(positions)).Word(std::ssize(positions));
    for (const auto& entry : positions) out.Word(entry.first);
    for (const auto& entry : positions) out.Long(entry.second);
    return Bytes().Object(type::HelpIndex, out);
}

}  // namespace

void HelpBook::Declare(int context, Statement& head, const std::vector<Line>& body, const std::string& folder) {
    Topic& topic = topics_[context] = {.where = head.Where(), .context = context, .body = body};
    const bool hasText = std::any_of(body.begin(), body.end(), [](const Line& line) { return !line.text.empty(); });
    if (const auto see = head.Option("see")) {
        if (hasText) Fail(topic.where, "a context with see= has no text of its own");
        topic.see = *see;
        return;
    }
    topic.title = head.String("see= or a title");
    if (!hasText) Fail(topic.where, "the topic has no text");
    // The map keeps its nodes in place, so this pointer stays valid while further topics are
    // declared.
    if (head.Flag("contents")) unlisted_[folder].push_back(&topic);
}

void HelpBook::Compile(int context) {
    const Topic& topic = topics_.at(context);
    if (topic.see.empty()) {
        stored_[context] = CompileTopic(topic, *this);
    } else {
        // Nothing is stored for a reference to another topic. The call is made for its checks, so
        // that an unknown name or a circle is reported.
        Target(topic.see, topic.where);
    }
}

const HelpBook::Topic& HelpBook::Target(const std::string& name, const Location& where) const {
    const Topic* topic = &topics_.at(catalog_.Find(Kind::Help, name, where));
    for (std::size_t steps = 0; !topic->see.empty(); ++steps) {
        // A chain without repeats cannot have more steps than there are topics, so a longer one
        // must be a circle.
        if (steps > topics_.size()) Fail(where, "see= leads round in a circle");
        topic = &topics_.at(catalog_.Find(Kind::Help, topic->see, topic->where));
    }
    return *topic;
}

std::vector<const HelpBook::Topic*> HelpBook::TakeContents(const std::string& folder) {
    std::vector<const Topic*> topics = std::move(unlisted_[folder]);
    // The lookup above creates an empty list for an unknown folder. Erasing it matters, because
    // Stored takes any folder left here as unlisted and reads its first topic.
    unlisted_.erase(folder);
    std::sort(topics.begin(), topics.end(), [](const Topic* a, const Topic* b) { return a->title < b->title; });
    return topics;
}

Bytes HelpBook::Stored() const {
    for (const auto& [folder, topics] : unlisted_) {
        Fail(topics.front()->where, "the contents page has no line '@contents " + folder + "'");
    }

    Bytes topics;
    std::map<int, std::int64_t> positions;
    for (const auto& [context, bytes] : stored_) {
        // Positions count from the start of the file, so the header is added to the bytes written
        // so far.
        positions[context] = kHeaderSize + topics.Size();
        topics.Raw(bytes);
    }
    // This needs a second pass, since a reference shares the position of its target, which may
    // have a higher context.
    for (const auto& [context, topic] : topics_) {
        if (!topic.see.empty()) positions[context] = positions.at(Target(topic.see, topic.where).context);
    }

    const Bytes index = StoredIndex(positions);
    const std::int64_t indexPosition = kHeaderSize + topics.Size();
    // With 100 bytes of topics and 50 of index, the index starts at 112 and the size field says
    // 154: the whole 162 bytes less the 4 letters and the size field itself.
    return Bytes()
        .Raw("FBHF")
        .Long(indexPosition + index.Size() - kSizeNotCounted)
        .Long(indexPosition)
        .Raw(topics)
        .Raw(index);
}

}  // namespace resc
