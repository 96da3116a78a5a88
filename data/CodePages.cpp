#include "data/CodePages.h"

#include <iterator>
#include <optional>
#include <utility>

namespace zelk {
namespace {

void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Code points of bytes 0x80 to 0x9F in Windows-1252 (0 where the byte is unused).
constexpr unsigned kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char kUnmapped = '?';

// The code page's byte for a code point, or kUnmapped.
char AnsiByte(unsigned code) {
    if (code >= 0x80 && code <= 0x9F) return kCp1252High[code - 0x80] == 0 ? static_cast<char>(code) : kUnmapped;
    if (code <= 0xFF) return static_cast<char>(code);
    for (unsigned i = 0; i < std::size(kCp1252High); ++i)
        if (kCp1252High[i] == code) return static_cast<char>(0x80 + i);
    return kUnmapped;
}

// A UTF-8 lead byte: the length of its sequence, its bits of the code point, and the
// least code point that needs that length.
struct Utf8Lead {
    size_t length;
    unsigned bits;
    unsigned min;
};

std::optional<Utf8Lead> LeadOf(unsigned char lead) {
    if (lead < 0x80) return Utf8Lead{1, lead, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return Utf8Lead{2, lead & 0x1Fu, 0x80};
    if (lead >= 0xE0 && lead <= 0xEF) return Utf8Lead{3, lead & 0x0Fu, 0x800};
    if (lead >= 0xF0 && lead <= 0xF4) return Utf8Lead{4, lead & 0x07u, 0x10000};
    return std::nullopt;
}

// The code point of the UTF-8 sequence at the start of `text` and its length; a byte
// that starts no well-formed sequence gives no code point and length 1.
std::pair<std::optional<unsigned>, size_t> DecodeUtf8(std::string_view text) {
    const std::optional<Utf8Lead> lead = LeadOf(static_cast<unsigned char>(text[0]));
    if (!lead || text.size() < lead->length) return {std::nullopt, 1};
    unsigned code = lead->bits;
    for (size_t i = 1; i < lead->length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {std::nullopt, 1};
        code = (code << 6) | (next & 0x3Fu);
    }
    if (code < lead->min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {std::nullopt, 1};
    return {code, lead->length};
}

}  // namespace

std::string AnsiToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c <= 0x9F) {
            const unsigned code = kCp1252High[c - 0x80];
            AppendUtf8(out, code != 0 ? code : c);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto [code, length] = DecodeUtf8(text);
        out.push_back(code ? AnsiByte(*code) : kUnmapped);
        text.remove_prefix(length);
    }
    return out;
}

std::string GreekToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Windows-1253: 0xC1..0xFE are the Greek letters from U+0391 on (0xD2 unused).
        if (c >= 0xC1 && c <= 0xFE && c != 0xD2)
            AppendUtf8(out, 0x0391 + (c - 0xC1));
        else if (c >= 0x80)
            AppendUtf8(out, c);
        else
            out.push_back(static_cast<char>(c));
    }
    return out;
}
}  // namespace zelk
