/*
 * Compiles help sources in memory, reads the result back through the help file class and checks
 * the lines and cross references of its topics. Text passes from the resource compiler as bytes
 * into a stream that the help file owns; a topic is then wrapped to a width before its lines are
 * read. Unknown or damaged topics must come back as a page saying that there is no help, never as
 * null.
 */
#include "tui/help/help_file.h"

#include <gtest/gtest.h>

#include "core/streams/memory_stream.h"
#include "resources/tui/help.h"
#include "tools/resc/compiler.h"

namespace tui {
namespace {

using Lines = std::vector<std::string>;

const Lines kNoHelpLines{"", " No help available in this context."};

// The width comes first because it decides the line breaks; it stays set on the topic afterwards.
Lines LinesOf(THelpTopic& topic, int width) {
    topic.SetWidth(width);
    Lines lines;
    for (int i = 0; i < topic.NumLines(); ++i) lines.push_back(topic.GetLine(i));
    return lines;
}

std::string Compiled(const std::string& source) {
    return resc::Compile({{"resources/app/a.res", source}}).files.at("HLP");
}

THelpFile FileOf(const std::string& bytes) {
    return THelpFile(std::make_unique<core::TMemoryStream>(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
}

// At width 7 "one two " may have eight characters, as the blank at the break isn't counted. A word
// without a blank is cut at the width. Unwrapped text ignores the width but stops at 255
// characters, and the rest of the line is lost.
TEST(HelpTopic, WrapsAtTheLastBlankThatFits) {
    const struct {
        THelpTopic::Paragraph paragraph;
        Lines lines;
    } cases[] = {
        {{"one two three\r", true}, {"one two ", "three"}},
        {{"abcdefghij k", true}, {"abcdefg", "hij k"}},
        {{"exactly\rnext", true}, {"exactly", "next"}},
        {{"not wrapped at all\r\rend", false}, {"not wrapped at all", "", "end"}},
        {{std::string(300, 'x') + "\ry", false}, {std::string(255, 'x'), "y"}},
    };
    for (const auto& [paragraph, lines] : cases) {
        THelpTopic topic;
        topic.AddParagraph(paragraph);
        EXPECT_EQ(LinesOf(topic, 7), lines);
    }
}

TEST(HelpFile, ShowsWhatTheCompilerWrote) {
    THelpFile file = FileOf(Compiled(R"(
help First 10 "Top"
    Go to
    {Second} now.

    - One
      more

        `F5`  \{Copy}
help Second 40000 "The end"
    Bye.
help Alias 12 see=Second
)"));
    const auto topic = file.GetTopic(HelpId{10});
    // The link shows its target's title, joined by \xFF so that it can't break: "Go to " plus 7 is
    // 13, over the width of 12, so it moves down whole. The literal is split because the e after
    // \xFF would be read as another hex digit.
    EXPECT_EQ(LinesOf(*topic, 12), (Lines{"Top", "\xC4\xC4\xC4", "Go to ",
                                          "The\xFF"
                                          "end now.",
                                          "", "\x07 One more", "", "  F5  {Copy}"}));
    ASSERT_EQ(topic->CrossRefs().size(), 3U);
    const CrossRef link = topic->CrossRefs()[1];
    EXPECT_EQ(link.at, (core::TPoint{0, 3}));
    EXPECT_EQ(link.length, 7);
    EXPECT_EQ(link.topic, HelpId{40000});
    EXPECT_TRUE(topic->CrossRefs()[2].IsMarking());

    EXPECT_EQ(LinesOf(*file.GetTopic(HelpId{12}), 40).front(),
              "The\xFF"
              "end");
    // The neighbours of real numbers are tried, so that a lookup can't settle for the nearest
    // topic.
    for (const int unknown : {0, 11, 13, 39999, 40001}) {
        EXPECT_EQ(LinesOf(*file.GetTopic(HelpId(unknown)), 40), kNoHelpLines) << unknown;
    }
}

TEST(HelpFile, SurvivesDamageAnywhere) {
    const std::string whole = Compiled("help A 1 \"A\"\n    See {B} and `x`.\nhelp B 2 \"B\"\n    Text.");
    // Inverts each byte in turn and also cuts the file at each length, down to nothing. A
    // reference must never point past the last line.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        std::string spoiled = whole;
        spoiled[i] = static_cast<char>(~spoiled[i]);
        for (const std::string& bytes : {spoiled, whole.substr(0, i)}) {
            const auto topic = FileOf(bytes).GetTopic(HelpId{1});
            topic->SetWidth(10);
            for (const CrossRef& ref : topic->CrossRefs()) EXPECT_LT(ref.at.y, topic->NumLines()) << i;
        }
    }

    constexpr std::size_t kFirstTopic = 12;
    // Works on a copy; damage at the start of the first topic must cost that topic alone.
    THelpFile file = FileOf(std::string(whole).replace(kFirstTopic, 1, "?"));
    EXPECT_EQ(LinesOf(*file.GetTopic(HelpId{1}), 40), kNoHelpLines);
    EXPECT_EQ(LinesOf(*file.GetTopic(HelpId{2}), 40).back(), "Text.");
}

TEST(HelpFile, ListsOnTheContentsPageTheTopicsThatAskForIt) {
    const auto file = THelpFile::Open();
    ASSERT_TRUE(file);
    const auto contents = file->GetTopic(Help::Contents);
    const Lines lines = LinesOf(*contents, 68);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "  Using\xFFhelp"), 1);
}

}  // namespace
}  // namespace tui
