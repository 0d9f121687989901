#include "engine/image/Adler32.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>
#include <zlib.h>

namespace {

struct ChecksumCase {
    std::size_t length;
    // All 255 bytes give the largest sums, where a lane or a block would overflow first.
    bool allOnes;
};

std::ostream& operator<<(std::ostream& out, const ChecksumCase& checksum)
{
    return out << checksum.length << (checksum.allOnes ? " bytes of 255" : " mixed bytes");
}

class Adler32Lengths : public ::testing::TestWithParam<ChecksumCase> { };

TEST_P(Adler32Lengths, MatchesZlib_FromAStartAndMidStream)
{
    const ChecksumCase checksum = GetParam();
    // One byte more, so that no length passes zlib a null pointer, which it answers with its starting value.
    std::vector<uint8_t> bytes(checksum.length + 1);
    uint32_t state = 7;
    for (uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = checksum.allOnes ? 255 : uint8_t(state >> 16);
    }
    // Both sums one below the modulus, as a stream's later rows may start.
    for (const uint32_t start : { 1u, 0xfff0fff0u }) {
        EXPECT_EQ(engine::updateAdler32(start, bytes.data(), checksum.length),
            uint32_t(adler32(start, bytes.data(), uInt(checksum.length))))
            << "from " << start;
    }
}

// Around the 16-byte steps, the 4096-byte blocks and zlib's own 5552-byte reductions, and a photo's row.
INSTANTIATE_TEST_SUITE_P(Adler32, Adler32Lengths,
    ::testing::Values(ChecksumCase { 0, false }, ChecksumCase { 1, true }, ChecksumCase { 15, false },
        ChecksumCase { 16, true }, ChecksumCase { 17, false }, ChecksumCase { 4095, true }, ChecksumCase { 4096, true },
        ChecksumCase { 4097, false }, ChecksumCase { 5553, true }, ChecksumCase { 6145, false },
        ChecksumCase { 100003, true }, ChecksumCase { 100003, false }));

} // namespace
