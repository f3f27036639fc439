/*
 * Computes SHA-256 digests and builds HMAC and PBKDF2 on them, one layer upon the other. Bytes
 * flow into a hash object that works through them in blocks of 64 and is closed once to give 32
 * bytes. The HMAC layer keeps two such objects already fed with the key and copies them for each
 * message, so the key is prepared only once. PBKDF2 calls it again and again, folding the results
 * together until enough bytes are made. The byte comparison at the end stands apart and serves to
 * check a result against a kept one.
 */
#include "menu/key_derivation.h"

#include <algorithm>
#include <bit>

namespace mq::menu {

namespace {

// One word for each of the 64 rounds in `compress`, picked by the round's number. Changing or
// reordering them changes the digests, and hashes kept earlier would no longer match.
constexpr std::uint32_t RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::size_t BlockSize = 64;

// A hash in progress that can be fed in pieces and copied midway, which `Hmac` relies on. After
// `finish` the padding is part of the state, so an object gives one digest and is then done with.
class Sha256 {
public:
    void add(std::span<const std::uint8_t> data) {
        for (std::uint8_t b : data) {
            // Between calls `used_` stays below 64, as a full block is compressed at once and
            // `compress` sets it back to 0. So `finish` has room for its first padding byte.
            block_[used_++] = b;
            if (used_ == BlockSize) compress();
        }
        length_ += data.size();
    }

    Digest finish() {
        // The padding is written straight into the block, not through `add`, so `length_` counts
        // the message alone.
        const std::uint64_t bits = length_ * 8;
        block_[used_++] = 0x80;
        // The last 8 bytes of the final block belong to the length. A message of 55 bytes uses 56
        // with the marker and still fits; one of 60 uses 61, so this block is filled with zeros
        // and compressed, and the length goes into another.
        if (used_ > BlockSize - 8) {
            while (used_ < BlockSize) block_[used_++] = 0;
            compress();
        }
        while (used_ < BlockSize - 8) block_[used_++] = 0;
        // The highest byte goes first: a message of 3 bytes has 24 bits, so seven zeros and then
        // 0x18 are written.
        for (int i = 7; i >= 0; --i) block_[used_++] = static_cast<std::uint8_t>(bits >> (8 * i));
        compress();
        Digest out{};
        for (std::size_t i = 0; i < 8; ++i)
            for (std::size_t j = 0; j < 4; ++j) out[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
        return out;
    }

private:
    void compress() {
        std::uint32_t w[64];
        // The first byte of each four is the highest, whatever the machine's own byte order: 61 62
        // 63 80 becomes 0x61626380.
        for (std::size_t i = 0; i < 16; ++i)
            w[i] = std::uint32_t{block_[4 * i]} << 24 | std::uint32_t{block_[4 * i + 1]} << 16 |
                   std::uint32_t{block_[4 * i + 2]} << 8 | std::uint32_t{block_[4 * i + 3]};
        // Stretches the block's 16 words to 64, each from four earlier ones. The sums here and
        // below wrap at 32 bits, which the algorithm needs.
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        std::uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                                     ((e & f) ^ (~e & g)) + RoundConstants[i] + w[i];
            const std::uint32_t t2 =
                (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The order matters: each variable takes its neighbour's old value before that one is
            // overwritten, and `a` comes last.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const std::uint32_t add[8] = {a, b, c, d, e, f, g, h};
        // The result is added to the old state, not put in its place, which chains each block to
        // those before it.
        for (std::size_t i = 0; i < 8; ++i) state_[i] += add[i];
        used_ = 0;
    }

    std::uint32_t state_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::uint8_t block_[BlockSize] = {};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;
};

// HMAC with the key's inner and outer hash states prepared once, as PBKDF2
// computes thousands of HMACs under one key.
class Hmac {
public:
    explicit Hmac(std::span<const std::uint8_t> key) {
        std::uint8_t padded[BlockSize] = {};
        // A key of more than 64 bytes is replaced by its 32-byte digest; one of exactly 64 is used
        // as it is. The rest of `padded` stays zero.
        if (key.size() > BlockSize) {
            const Digest d = sha256(key);
            std::copy(d.begin(), d.end(), padded);
        } else {
            std::copy(key.begin(), key.end(), padded);
        }
        std::uint8_t inner[BlockSize], outer[BlockSize];
        for (std::size_t i = 0; i < BlockSize; ++i) {
            inner[i] = padded[i] ^ 0x36;
            outer[i] = padded[i] ^ 0x5c;
        }
        // Each pad is exactly one block, so it is compressed here and both objects wait with an
        // empty block for the message.
        inner_.add(inner);
        outer_.add(outer);
    }

    // Works on copies, so the prepared states stay untouched and one object serves any number of
    // messages. Two parts give the same digest as their bytes joined, which saves PBKDF2 from
    // joining salt and counter.
    Digest operator()(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second = {}) const {
        Sha256 in = inner_;
        in.add(first);
        in.add(second);
        const Digest innerDigest = in.finish();
        Sha256 out = outer_;
        out.add(innerDigest);
        return out.finish();
    }

private:
    Sha256 inner_, outer_;
};

}  // namespace

Digest sha256(std::span<const std::uint8_t> data) {
    Sha256 h;
    h.add(data);
    return h.finish();
}

Digest hmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
    return Hmac(key)(message);
}

std::vector<std::uint8_t> pbkdf2HmacSha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                                           std::uint32_t iterations, std::size_t length) {
    const Hmac prf(password);
    std::vector<std::uint8_t> out;
    out.reserve(length);
    // Each block yields 32 bytes and its number, counted from 1, goes into the hash. For a length
    // of 40, block 1 gives 32 bytes and block 2 the other 8; a length of 0 gives an empty result.
    for (std::uint32_t blockNumber = 1; out.size() < length; ++blockNumber) {
        const std::uint8_t counter[4] = {
            static_cast<std::uint8_t>(blockNumber >> 24), static_cast<std::uint8_t>(blockNumber >> 16),
            static_cast<std::uint8_t>(blockNumber >> 8), static_cast<std::uint8_t>(blockNumber)};
        Digest u = prf(salt, counter);
        Digest t = u;
        // The loop starts at 1 because the first HMAC above already counts as a round; so 0
        // iterations give the same bytes as 1.
        for (std::uint32_t i = 1; i < iterations; ++i) {
            u = prf(u);
            for (std::size_t j = 0; j < t.size(); ++j) t[j] ^= u[j];
        }
        for (std::size_t j = 0; j < t.size() && out.size() < length; ++j) out.push_back(t[j]);
    }
    return out;
}

bool sameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    if (a.size() != b.size()) return false;
    std::uint8_t difference = 0;
    // Differing bits are collected without leaving early: 0x41 against 0x43 leaves 0x02 in
    // `difference`, and later equal bytes cannot clear it.
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<std::uint8_t>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace mq::menu
