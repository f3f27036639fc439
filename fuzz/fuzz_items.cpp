// Fuzzes the text item reader with arbitrary file contents: strings and
// integers in the order the first byte chooses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "devices/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned pattern = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    mq::ItemReader reader(text);
    for (int i = 0; i < 4096; ++i) {
        std::size_t before = reader.position();
        bool more;
        if ((pattern >> (i % 8)) & 1) {
            mq::i16 n = 0;
            bool overflow = false;
            more = reader.readInteger(n, overflow);
        } else {
            std::string s;
            more = reader.readString(s);
            if (s.size() > 255) __builtin_trap();  // items are cut at 255 characters
        }
        if (!more) break;
        if (reader.position() > text.size()) __builtin_trap();
        if (reader.position() == before) __builtin_trap();  // every item consumes input
    }
    return 0;
}
