// Topic titles and the topic's word list, read with the item reader.
#include "data/wordlist.h"

#include "devices/files.h"
#include "devices/text.h"
#include "game/control.h"

namespace mq {

std::string wordListFileName(int topic) {
    // The number without the blank that stands for its sign.
    return "title" + numberToText(wrap16(topic)).substr(1) + ".txt";
}

void readTopicTitles(Game& g) {
    openTextFile(g, "titles.txt", "i");
    for (auto& title : g.topicTitles) title = readStringItem(g);
    closeAllFiles(g);
    // A topic outside 0..7 has no title; start-up refuses it before this.
    if (g.topic < 0 || g.topic >= TopicCount) fail(g, "Bad settings", "readTopicTitles");
    g.topicTitle = g.topicTitles[static_cast<std::size_t>(g.topic)];
}

void readWordList(Game& g) {
    openTextFile(g, wordListFileName(g.topic), "i");
    WordList& w = g.words;
    w.lastEntry = readIntegerItem(g);
    w.quizMode = readIntegerItem(g);
    w.magnifyWords = readIntegerItem(g);
    // The list has room for MaxEntries entries. -1 (no entry read) still
    // leaves every drawn entry number at 0; anything else outside the room
    // would read or ask about entries that have no place.
    if (w.lastEntry < -1 || w.lastEntry >= MaxEntries) {
        closeAllFiles(g);
        fail(g, "Bad word list", "readWordList");
    }
    for (int i = 0; i <= w.lastEntry; ++i)
        for (int k = 0; k < 2; ++k) {
            w.entryWord[i][k] = readStringItem(g);
            w.entryPicture[i][k] = readIntegerItem(g);
        }
    closeAllFiles(g);
}

}  // namespace mq
