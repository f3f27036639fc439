// Level preparation: chasers and prizes of the level, each prize's pair of
// entries, and the pictures those entries show.
#include "quiz/prepare.h"

#include <algorithm>

#include "data/pictures.h"
#include "devices/strings_clock_random.h"

namespace mq {

namespace {

// Picture n (none when negative) into a slot for the question of a prize.
void loadPicture(Game& g, int n, PictureSlot& slot) {
    if (n < 0) return;
    fetchPicture(g, n);
    copyPicture(g, n, slot);
}

}  // namespace

int chaserCountFor(int level) { return 1 + (level > 0) + (level > 1) + (level > 2); }

int prizesFor(int level, int skillLevel, int prizeCount) {
    if (prizeCount != -1) return prizeCount;
    return (level < 9) + (level < 6) + (level < 4) - (level < 9 && skillLevel > 1);
}

int chaserStepFor(int chaserCount, int skillLevel) {
    // 2 to the power chaserCount, at most 8.
    int step = chaserCount <= 0 ? 1 : 1 << std::min(chaserCount, 3);
    if (skillLevel == 0) step = 2;
    if (skillLevel == 1 && step > 4) step = 4;
    return step;
}

void prepareLevel(Game& g) {
    PlaceScope scope(g, "prepareLevel");
    g.chaserCount = wrap16(chaserCountFor(g.level));
    g.prizesThisLevel = wrap16(prizesFor(g.level, g.settings.skillLevel, g.settings.prizeCount));
    const WordList& w = g.words;
    const int entries = w.lastEntry + 1;
    // An entry number 0..lastEntry, each equally likely (never past the list).
    auto drawEntry = [&] { return wrap16(std::clamp(randomBelow(g, entries), 0, MaxEntries - 1)); };
    for (int i = 0; i < g.prizesThisLevel && i < 3; ++i) {
        g.leftEntry[i] = drawEntry();
        if (random(g) > 0.5f) g.rightEntry[i] = g.leftEntry[i];
        else g.rightEntry[i] = drawEntry();
        if (w.quizMode == 0 || w.quizMode == 1) {
            loadPicture(g, w.entryPicture[g.leftEntry[i]][0], g.leftSlots[i]);
            loadPicture(g, w.entryPicture[g.rightEntry[i]][1], g.rightSlots[i]);
        }
    }
}

}  // namespace mq
