#include "menu/key_derivation.h"

#include <algorithm>
#include <array>
#include <bit>

// x86 processors with the SHA instructions compute the rounds with them (the
// system's crypto library does the same); every other one with plain code.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#define MQ_SHA_EXTENSIONS 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define MQ_SHA_EXTENSIONS 0
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser's own PBKDF2 (WebCrypto), several times as fast as this code
// compiled for the page. 0 when the page has none (a page served over plain
// http from another machine is not a secure context, and gets no crypto.subtle)
// or it refuses the input: this code then computes the same bytes itself.
// It waits for the browser's answer (through Asyncify), so it is called from
// the program's own run, as every wait is, never from a function the page calls.
// clang-format off
EM_ASYNC_JS(int, mq_web_pbkdf2, (const unsigned char* password, int passwordBytes, const unsigned char* salt,
                                 int saltBytes, unsigned iterations, unsigned char* out, int outBytes), {
    const subtle = globalThis.crypto && globalThis.crypto.subtle;
    if (!subtle || outBytes <= 0) return 0;
    try {
        const key = await subtle.importKey('raw', HEAPU8.slice(password, password + passwordBytes), 'PBKDF2',
                                           false, ['deriveBits']);
        const bits = await subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', iterations: iterations >>> 0,
                                               salt: HEAPU8.slice(salt, salt + saltBytes) }, key, outBytes * 8);
        HEAPU8.set(new Uint8Array(bits), out);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on
#endif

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

using State = std::array<std::uint32_t, 8>;
constexpr State InitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// One block of 16 words (the message's bytes read big-endian) into the state.
void compressPortable(State& state, const std::uint32_t (&block)[16]) {
    std::uint32_t w[64];
    std::copy(block, block + 16, w);
    for (std::size_t i = 16; i < 64; ++i) {
        const std::uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (std::size_t i = 0; i < 64; ++i) {
        const std::uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                                 RoundConstants[i] + w[i];
        const std::uint32_t t2 =
            (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a, state[1] += b, state[2] += c, state[3] += d;
    state[4] += e, state[5] += f, state[6] += g, state[7] += h;
}

#if MQ_SHA_EXTENSIONS
// The same with the processor's SHA instructions, four rounds a step; the state
// is held as the instructions want it, words A B E F and C D G H.
__attribute__((target("sha,sse4.1"))) void compressSha(State& state, const std::uint32_t (&block)[16]) {
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
    const __m128i badc = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    const __m128i abefStart = _mm_alignr_epi8(badc, efgh, 8);
    const __m128i cdghStart = _mm_blend_epi16(efgh, badc, 0xF0);
    __m128i abef = abefStart, cdgh = cdghStart;
    __m128i w[4];  // the message words of the last four steps, in a ring
    for (int step = 0; step < 16; ++step) {
        __m128i& now = w[step & 3];
        if (step < 4) {
            now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&block[4 * step]));
        } else {
            const __m128i& last = w[(step + 3) & 3];
            const __m128i& before = w[(step + 2) & 3];
            now = _mm_sha256msg1_epu32(now, w[(step + 1) & 3]);
            now = _mm_add_epi32(now, _mm_alignr_epi8(last, before, 4));
            now = _mm_sha256msg2_epu32(now, last);
        }
        __m128i k = _mm_add_epi32(now, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&RoundConstants[4 * step])));
        cdgh = _mm_sha256rnds2_epu32(cdgh, abef, k);
        k = _mm_shuffle_epi32(k, 0x0E);
        abef = _mm_sha256rnds2_epu32(abef, cdgh, k);
    }
    abef = _mm_add_epi32(abef, abefStart);
    cdgh = _mm_add_epi32(cdgh, cdghStart);
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

bool processorHasSha() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1)) return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}
#endif

bool shaAvailable() {
#if MQ_SHA_EXTENSIONS
    static const bool has = processorHasSha();
    return has;
#else
    return false;
#endif
}

bool& useShaInstructions() {
    static bool use = shaAvailable();
    return use;
}

void compress(State& state, const std::uint32_t (&block)[16]) {
#if MQ_SHA_EXTENSIONS
    if (useShaInstructions()) return compressSha(state, block);
#endif
    compressPortable(state, block);
}

// SHA-256 of a message fed in pieces of any length.
class Sha256 {
public:
    void add(std::span<const std::uint8_t> data) {
        for (std::uint8_t b : data) {
            bytes_[used_++] = b;
            if (used_ == BlockSize) compressBytes();
        }
        length_ += data.size();
    }

    // The state after whole blocks only (the HMAC's prepared pads).
    const State& state() const { return state_; }

    Digest finish() {
        const std::uint64_t bits = length_ * 8;
        bytes_[used_++] = 0x80;
        if (used_ > BlockSize - 8) {
            while (used_ < BlockSize) bytes_[used_++] = 0;
            compressBytes();
        }
        while (used_ < BlockSize - 8) bytes_[used_++] = 0;
        for (int i = 7; i >= 0; --i) bytes_[used_++] = static_cast<std::uint8_t>(bits >> (8 * i));
        compressBytes();
        Digest out{};
        for (std::size_t i = 0; i < 8; ++i)
            for (std::size_t j = 0; j < 4; ++j) out[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
        return out;
    }

private:
    void compressBytes() {
        std::uint32_t block[16];
        for (std::size_t i = 0; i < 16; ++i)
            block[i] = std::uint32_t{bytes_[4 * i]} << 24 | std::uint32_t{bytes_[4 * i + 1]} << 16 |
                       std::uint32_t{bytes_[4 * i + 2]} << 8 | std::uint32_t{bytes_[4 * i + 3]};
        compress(state_, block);
        used_ = 0;
    }

    State state_ = InitialState;
    std::uint8_t bytes_[BlockSize] = {};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;
};

// HMAC with the key's inner and outer hash states prepared once, as PBKDF2
// computes hundreds of thousands of HMACs under one key.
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

    // The HMAC of a 32-byte message given as 8 words, in 8 words: each of the
    // two hashes is one block on a prepared state, with the padding fixed
    // (the pad block before it, 32 bytes, then the end mark and the length).
    void ofWords(const State& message, State& result) const {
        std::uint32_t block[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0x80000000, 0, 0, 0, 0, 0, 0, (BlockSize + 32) * 8};
        std::copy(message.begin(), message.end(), block);
        State inner = inner_.state();
        compress(inner, block);
        std::copy(inner.begin(), inner.end(), block);
        result = outer_.state();
        compress(result, block);
    }

private:
    Sha256 inner_, outer_;
};

State wordsOf(const Digest& d) {
    State w{};
    for (std::size_t i = 0; i < 8; ++i)
        w[i] = std::uint32_t{d[4 * i]} << 24 | std::uint32_t{d[4 * i + 1]} << 16 | std::uint32_t{d[4 * i + 2]} << 8 |
               std::uint32_t{d[4 * i + 3]};
    return w;
}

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
#ifdef __EMSCRIPTEN__
    if (length > 0 && length <= 1024 && iterations > 0) {
        std::vector<std::uint8_t> derived(length);
        if (mq_web_pbkdf2(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, derived.data(), static_cast<int>(length)))
            return derived;
    }
#endif
    const Hmac prf(password);
    std::vector<std::uint8_t> out;
    out.reserve(length);
    for (std::uint32_t blockNumber = 1; out.size() < length; ++blockNumber) {
        const std::uint8_t counter[4] = {
            static_cast<std::uint8_t>(blockNumber >> 24), static_cast<std::uint8_t>(blockNumber >> 16),
            static_cast<std::uint8_t>(blockNumber >> 8), static_cast<std::uint8_t>(blockNumber)};
        // The rounds in words, on the prepared pads: nothing is allocated,
        // copied byte by byte or padded again in the loop.
        State u = wordsOf(prf(salt, counter));
        State t = u;
        for (std::uint32_t i = 1; i < iterations; ++i) {
            prf.ofWords(u, u);
            for (std::size_t j = 0; j < 8; ++j) t[j] ^= u[j];
        }
        for (std::size_t j = 0; j < 32 && out.size() < length; ++j)
            out.push_back(static_cast<std::uint8_t>(t[j / 4] >> (24 - 8 * (j % 4))));
    }
    return out;
}

bool shaInstructions(bool use) {
    useShaInstructions() = use && shaAvailable();
    return useShaInstructions();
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
