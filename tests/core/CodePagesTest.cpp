// Typed text kept as Windows-1252 bytes and shown again as UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "data/CodePages.h"

namespace zelk {
namespace {

TEST(CodePages, EveryByteComesBackAndMissingCharactersBecomeQuestionMarks) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(bytes)), bytes);
    EXPECT_EQ(Utf8ToAnsi("\u201EM\u00FCller\u2013\u0160imon\u201C 5\u20AC \u2026\u2122"),
              "\x84M\xFCller\x96\x8Aimon\x93 5\x80 \x85\x99");
    // A character the code page lacks, a control code whose byte stands for "€", a
    // character beyond 16 bits, and a byte that is not UTF-8: one "?" each.
    EXPECT_EQ(Utf8ToAnsi("\u0107 \u0080 \U0001F600 \xFF"), "? ? ? ?");
}

}  // namespace
}  // namespace zelk
