/*
 * Turns the built-in UTF-8 topic texts into titles, word lists and file bytes in the game's
 * characters. Lookups by code go through setOf, so an unknown code yields the first set instead of
 * an error. topicSetFiles assembles its files from readyTopic's results, topic by topic.
 */
#include "data/topic_sets.h"

#include "data/editor_text.h"

namespace mq {

namespace {

// The fallback reads entry 0, so the table must never be empty.
const BuiltInTopicSet& setOf(std::string_view code) {
    for (std::size_t i = 0; i < BuiltInTopicSetCount; ++i)
        if (BuiltInTopicSets[i].code == code) return BuiltInTopicSets[i];
    return BuiltInTopicSets[0];
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

std::vector<std::string> topicSets() {
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < BuiltInTopicSetCount; ++i) codes.emplace_back(BuiltInTopicSets[i].code);
    return codes;
}

std::string topicSetFor(std::string_view language) { return std::string(setOf(language).code); }

ReadyTopic readyTopic(std::string_view set, int topic) {
    const BuiltInTopicSet& s = setOf(set);
    ReadyTopic out;
    if (topic < 0 || topic >= TopicCount) return out;
    // The titles' source has one title a line, whatever commas it holds.
    const std::string titles = utf8ToGameFile(s.texts[0]).bytes;
    std::size_t pos = 0;
    // Topic 2 skips two line ends; too few lines leave the title empty.
    for (int t = 0; t < topic && pos != std::string::npos; ++t) {
        pos = titles.find("\r\n", pos);
        if (pos != std::string::npos) pos += 2;
    }
    // On a last line without a line end, the huge count makes substr take the rest.
    if (pos != std::string::npos) out.title = titles.substr(pos, titles.find("\r\n", pos) - pos);
    out.list = parseWordList(bytesOf(utf8ToGameFile(s.texts[1 + topic]).bytes)).list;
    return out;
}

std::map<std::string, Bytes> topicSetFiles(std::string_view set) {
    std::map<std::string, Bytes> files;
    Titles titles;
    for (int t = 0; t < TopicCount; ++t) {
        ReadyTopic r = readyTopic(set, t);
        titles[static_cast<std::size_t>(t)] = r.title;
        // A list that gives no bytes is left out of the map.
        if (auto bytes = wordListBytes(r.list)) files[wordListFileName(t)] = *bytes;
    }
    if (auto bytes = titlesBytes(titles)) files[TitlesFile] = *bytes;
    return files;
}

}  // namespace mq
