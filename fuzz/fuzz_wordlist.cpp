// Fuzzes the topic titles and word-list readers with arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/wordlist.h"
#include "game/control.h"
#include "support/test_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mq::test::TestPlatform platform;
    std::vector<std::uint8_t> bytes(data, data + size);
    platform.files["titles.txt"] = bytes;
    platform.files["title0.txt"] = bytes;
    mq::Game g(platform);
    try {
        mq::readTopicTitles(g);
    } catch (const mq::FatalError&) {
    }
    g.file = mq::TextFile{};
    try {
        mq::readWordList(g);
        if (g.words.lastEntry > 19) __builtin_trap();  // never more entries than the list holds
    } catch (const mq::FatalError&) {
    }
    return 0;
}
