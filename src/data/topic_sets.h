// The ready-made topic sets built into the programs: eight titles and word
// lists for each, "en" (content/) and one for each language that has its own
// (content/de/). A language's set is the first start's topics there; every
// set is offered in the menu's Topics whatever the language.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/content_files.h"

namespace mq {

// As the build writes them from the sources (cmake/topic_sets.cmake): the
// UTF-8 text of titles.txt (one title a line) and of title0.txt to title7.txt.
struct BuiltInTopicSet {
    std::string_view code;
    std::string_view texts[1 + TopicCount];
};
extern const BuiltInTopicSet BuiltInTopicSets[];
extern const std::size_t BuiltInTopicSetCount;

// The sets' language codes, "en" first.
std::vector<std::string> topicSets();
// The set for a language: its own when there is one, else "en".
std::string topicSetFor(std::string_view language);

// One topic of a set in the game's characters, as the menu edits it.
struct ReadyTopic {
    std::string title;
    WordListData list;
};
// Topic 0 to 7 of `set` ("en" for a set that does not exist).
ReadyTopic readyTopic(std::string_view set, int topic);

// The set's files as the menu writes them: titles.txt and title0.txt to
// title7.txt.
std::map<std::string, Bytes> topicSetFiles(std::string_view set);

}  // namespace mq
