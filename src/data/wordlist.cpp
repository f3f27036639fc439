// Topic titles and the topic's word list, read with the game's item functions.
#include "data/wordlist.h"

#include "devices/game_items.h"
#include "game/control.h"

namespace mq {

void readTopicTitles(Game& g) {
    openTextFile(g, TitlesFile, "i");
    GameItems in(g);
    readTitleItems(in, g.topicTitles);
    closeAllFiles(g);
    // A topic outside 0..7 has no title; start-up refuses it before this.
    if (g.topic < 0 || g.topic >= TopicCount) fail(g, "Bad settings", "readTopicTitles");
    g.topicTitle = g.topicTitles[static_cast<std::size_t>(g.topic)];
}

namespace {

// The list has room for MaxEntries entries. -1 (no entry read) still leaves
// every drawn entry number at 0; anything else outside the room would read
// or ask about entries that have no place.
class WordListItems : public GameItems {
public:
    explicit WordListItems(Game& g) : GameItems(g), g_(g) {}
    bool entries(i16 lastEntry, const WordListData& list) {
        WordList& w = g_.words;
        w.lastEntry = lastEntry;
        w.quizMode = list.quizMode;
        w.magnifyWords = list.magnifyWords;
        if (lastEntry < -1 || lastEntry >= MaxEntries) {
            closeAllFiles(g_);
            fail(g_, "Bad word list", "readWordList");
        }
        return true;
    }
    void side(int entry, int k, const Entry& e) {
        const auto i = static_cast<std::size_t>(entry), s = static_cast<std::size_t>(k);
        g_.words.entryWord[i][s] = e.word[s];
        g_.words.entryPicture[i][s] = e.picture[s];
    }

private:
    Game& g_;
};

}  // namespace

void readWordList(Game& g) {
    openTextFile(g, wordListFileName(g.topic), "i");
    WordListItems in(g);
    WordListData list;
    readWordListItems(in, list);
    closeAllFiles(g);
}

}  // namespace mq
