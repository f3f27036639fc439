// The teacher's PIN as it is kept: SHA-256, HMAC and PBKDF2 against the
// published test vectors, and the record in menu.cfg.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/key_derivation.h"
#include "menu/teacher_lock.h"

namespace mq {

namespace {

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::string hex(std::span<const std::uint8_t> b) {
    std::string out;
    char two[3];
    for (std::uint8_t x : b) {
        std::snprintf(two, sizeof two, "%02x", x);
        out += two;
    }
    return out;
}

TEST(TeacherPin, HashesMatchThePublishedVectors) {
    // With the processor's SHA instructions (where it has them) and with the plain code.
    for (bool instructions : {true, false}) {
        SCOPED_TRACE(menu::shaInstructions(instructions) ? "SHA instructions" : "plain code");
        // FIPS 180-2: one block, and a message whose padding needs a second block.
        EXPECT_EQ(hex(menu::sha256(bytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        EXPECT_EQ(hex(menu::sha256(bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
                  "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
        // RFC 4231 cases 2 and 6 (a key longer than a block is hashed first).
        EXPECT_EQ(hex(menu::hmacSha256(bytes("Jefe"), bytes("what do ya want for nothing?"))),
                  "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
        EXPECT_EQ(hex(menu::hmacSha256(std::vector<std::uint8_t>(131, 0xaa),
                                       bytes("Test Using Larger Than Block-Size Key - Hash Key First"))),
                  "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
        // RFC 7914 section 11: two blocks of output, one round and 80000 rounds.
        EXPECT_EQ(hex(menu::pbkdf2HmacSha256(bytes("passwd"), bytes("salt"), 1, 64)),
                  "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                  "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
        EXPECT_EQ(hex(menu::pbkdf2HmacSha256(bytes("Password"), bytes("NaCl"), 80000, 64)),
                  "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                  "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    }
    menu::shaInstructions(true);

    EXPECT_TRUE(menu::sameBytes(bytes("ab"), bytes("ab")));
    EXPECT_FALSE(menu::sameBytes(bytes("ab"), bytes("ac")));
    EXPECT_FALSE(menu::sameBytes(bytes("ab"), bytes("abc")));
}

TEST(TeacherPin, RecordHoldsSaltAndHashNeverThePin) {
    const std::vector<std::uint8_t> salt = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    const std::string record = menu::pinRecord("1234", salt, 3);
    EXPECT_EQ(record,
              "pbkdf2-sha256$3$0011223344556677$cbf887bdea9ac9724da5a1da62a2db07b8e257e3e4b5fd18d5d56c2b9966a8e5");
    EXPECT_TRUE(menu::pinMatches(record, "1234"));
    for (const char* wrong : {"", "1235", "12345", "123"}) EXPECT_FALSE(menu::pinMatches(record, wrong)) << wrong;

    // A new record: the menu's many rounds, a salt of its own each time.
    const std::string a = menu::newPinRecord("4711"), b = menu::newPinRecord("4711");
    EXPECT_TRUE(a.starts_with("pbkdf2-sha256$" + std::to_string(menu::PinIterations) + "$")) << a;
    EXPECT_NE(a, b);
    EXPECT_TRUE(menu::pinMatches(a, "4711"));
    EXPECT_FALSE(menu::pinMatches(a, "4712"));

    const std::string hash(64, 'a');
    for (const std::string& bad : std::vector<std::string>{
             "4711", "pbkdf2-sha1$3$0011223344556677$" + hash, "pbkdf2-sha256$0$0011223344556677$" + hash,
             "pbkdf2-sha256$99999999$0011223344556677$" + hash,  // rounds beyond the limit
             "pbkdf2-sha256$3$00112233$" + hash,                 // salt too short
             "pbkdf2-sha256$3$0011223344556677$" + hash.substr(2), "pbkdf2-sha256$3$00112233445566zz$" + hash,
             std::string("pbkdf2-sha256$3$0011223344556677")}) {
        EXPECT_FALSE(menu::validPinRecord(bad)) << bad;
        EXPECT_FALSE(menu::pinMatches(bad, "4711")) << bad;
    }
}

}  // namespace

}  // namespace mq
