// The maze and sprite bank: fixed offsets into the loaded "mz.dat" data.
#include "data/bank.h"

#include <algorithm>

namespace mq::bank {

namespace {

// The `size` bytes from `offset`; the span never reaches past the end of the bank.
std::span<const std::uint8_t> placeAt(const Game& g, int offset, int size) {
    const int start = std::clamp(offset, 0, BankSize);
    const int length = std::clamp(size, 0, BankSize - start);
    return std::span<const std::uint8_t>(g.bank).subspan(static_cast<std::size_t>(start),
                                                         static_cast<std::size_t>(length));
}

}  // namespace

// The offset decides the place size: the small figures and digits, then the
// header, then the indicator frames.
std::span<const std::uint8_t> sprite(const Game& g, int offset) {
    int size = SmallPlace;
    if (offset >= IndicatorFrame1) size = IndicatorPlace;
    else if (offset >= HeaderSprite) size = HeaderPlace;
    return placeAt(g, offset, size);
}

std::span<const std::uint8_t> digitSprite(const Game& g, int digit) {
    return placeAt(g, DigitSprites + SmallPlace * std::clamp(digit, 0, 9), SmallPlace);
}

std::span<const std::uint8_t> indicatorFrame(const Game& g, int frame) {
    return placeAt(g, IndicatorFrame1 + IndicatorPlace * (std::clamp(frame, 1, 5) - 1), IndicatorPlace);
}

std::uint16_t mazeWord(std::span<const std::uint8_t> bank, int maze, int row, int word) {
    if (maze < 0 || maze >= MazeCount || row < 0 || row >= MazeRows || word < 0 || word > 2) return 0;
    const std::size_t at = static_cast<std::size_t>(MazeSize * maze + 6 * row + 2 * word);
    if (at + 1 >= bank.size()) return 0;
    return static_cast<std::uint16_t>(bank[at] | (bank[at + 1] << 8));
}

bool mazeWall(std::span<const std::uint8_t> bank, int maze, int row, int column) {
    if (column < 0 || column >= 48) return false;
    return (mazeWord(bank, maze, row, column / 16) >> (column % 16)) & 1u;
}

}  // namespace mq::bank
