#include <gtest/gtest.h>

#include <string>

#include "data/ansi_text.h"
#include "data/content_files.h"
#include "data/topic_sets.h"

namespace mq {

// Every built-in set holds eight topics the game and the menu take as they
// are: titles and words within their limits, in the game's letters.
TEST(TopicSets, EverySetHasEightTopicsTheMenuWouldSave) {
    ASSERT_EQ(topicSets().front(), "en");
    ASSERT_GE(topicSets().size(), 2u);
    for (const std::string& set : topicSets())
        for (int t = 0; t < TopicCount; ++t) {
            const ReadyTopic r = readyTopic(set, t);
            EXPECT_FALSE(r.title.empty()) << set << " " << t;
            EXPECT_EQ(checkTitle(r.title), "") << set << " " << t;
            EXPECT_FALSE(r.list.entries.empty()) << set << " " << t;
            EXPECT_EQ(checkWordList(r.list), "") << set << " " << t;
        }
    EXPECT_NE(readyTopic("de", 0).title, readyTopic("en", 0).title);
    EXPECT_EQ(readyTopic("en", 8).title, "");  // no topic 8: nothing read past the titles
}

TEST(TopicSets, ALanguageHasItsOwnSetOrTheEnglishOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"de", "de"}, {"en", "en"}, {"fr", "en"}, {"es", "en"}, {"", "en"}, {"xx", "en"}};
    for (const auto& [language, set] : cases) EXPECT_EQ(topicSetFor(language), set) << language;
}

// The German set's files as a first start writes them: read back as they
// were written, ß and umlauts in the game's own bytes, and never taken for a
// text editor's file.
TEST(TopicSets, GermanFilesReadBackWithTheirOwnLetters) {
    const auto files = topicSetFiles("de");
    ASSERT_EQ(files.size(), 1u + TopicCount);
    const TitlesRead titles = parseTitles(files.at(TitlesFile));
    ASSERT_TRUE(titles.result.ok()) << titles.result.message;
    EXPECT_EQ(titles.titles[1], "Tiere und ihre Jungen");
    EXPECT_EQ(titles.titles[5], "Z\x84hlen bis zw\x94lf");
    for (int t = 0; t < TopicCount; ++t) {
        const std::string name = wordListFileName(t);
        const Bytes& bytes = files.at(name);
        const WordListRead read = parseWordList(bytes);
        ASSERT_TRUE(read.result.ok()) << name << ": " << read.result.message;
        EXPECT_EQ(read.list, readyTopic("de", t).list) << name;
        EXPECT_EQ(editorForm(std::string(bytes.begin(), bytes.end())).signs, "") << name;
    }
    const ReadyTopic plurals = readyTopic("de", 2);  // kept: the entry below is a part of it
    const Entry& foot = plurals.list.entries[0];
    EXPECT_EQ(foot.word[0], "Fu\xE1");
    EXPECT_EQ(foot.word[1], "F\x81\xE1"
                            "e");
    const Bytes& titleBytes = files.at(TitlesFile);
    EXPECT_EQ(editorForm(std::string(titleBytes.begin(), titleBytes.end())).signs, "");
}

}  // namespace mq
