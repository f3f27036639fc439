// Input rules every back end follows: the 15-key type-ahead buffer, and how a
// loop that only polls for input is told from one that plays.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace mq {

// The keyboard's type-ahead buffer: key strings in the order typed; a key
// typed while it is full is dropped.
class TypeAhead {
public:
    static constexpr std::size_t Size = 15;

    void push(std::string key) {
        if (keys_.size() < Size) keys_.push_back(std::move(key));
    }
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }
    void clear() { keys_.clear(); }
    // The oldest key; "" when the buffer is empty.
    std::string pop() {
        if (keys_.empty()) return "";
        std::string k = std::move(keys_.front());
        keys_.pop_front();
        return k;
    }

private:
    std::deque<std::string> keys_;
};

// A poll (empty key buffer, stick, buttons) that follows two other polls with
// no wait or key between them belongs to a loop waiting for input: the back
// end may then rest instead of spinning the processor.
class IdlePolls {
public:
    // A poll: true when it is an idle one.
    bool poll() {
        if (polls_ <= 2) ++polls_;  // stays at 3: a loop may poll for ever
        return polls_ > 2;
    }
    // A wait, or a key read: the game is busy.
    void reset() { polls_ = 0; }

private:
    int polls_ = 0;
};

}  // namespace mq
