// SHA-256, HMAC-SHA256 and PBKDF2-HMAC-SHA256: what the teacher's PIN is kept
// as, a salted hash that takes many rounds to compute.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace mq::menu {

using Digest = std::array<std::uint8_t, 32>;

Digest sha256(std::span<const std::uint8_t> data);
Digest hmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);
// `length` bytes derived from the password and salt in `iterations` rounds.
std::vector<std::uint8_t> pbkdf2HmacSha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                                           std::uint32_t iterations, std::size_t length);

// Whether the rounds use the processor's SHA instructions (where it has them)
// or the plain code; both give the same bytes, the instructions in about half
// the time. The instructions are chosen by default; the tests run both ways.
// Returns whether the instructions are now used.
bool shaInstructions(bool use);

// Equal lengths and bytes, in a time that depends on the length alone.
bool sameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace mq::menu
