// CP932 conversion through glibc iconv, whose "CP932" table matches the platform the game
// was written for except for the single bytes 0x80, 0xA0 and 0xFD-0xFF, which are mapped
// here as that platform does (to U+0080, U+00A0 and U+F8F0-U+F8F2).
#include "engine/platform/cp932.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "base/log.h"

namespace platform {
namespace {

// Converts one character at a time, so a bad sequence costs one replacement and the rest of the
// text survives. ASCII is copied directly, and everything else goes through a converter that is
// opened on first use and shared under its lock. The five special bytes are handled before iconv
// on the way to UTF-8, but only after iconv has refused on the way back. The UTF-32 function
// reuses the UTF-8 path and decodes its result.
std::atomic<bool> g_reported_invalid{false};

void ReportInvalidOnce(const char* direction) {
    // The exchange returns the earlier value, so only one thread logs even when several fail
    // together. Both directions share the flag: a failure in one silences the other as well.
    if (!g_reported_invalid.exchange(true))
        LOG_WARN("cp932", "text with no %s mapping was replaced (reported once)", direction);
}

// iconv descriptors are not thread-safe; one per direction behind a lock is plenty.
struct Converter {
    iconv_t cd;
    std::mutex mutex;
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
};

Converter& ToUtf8() {
    static Converter c("UTF-8", "CP932");
    return c;
}
Converter& FromUtf8() {
    static Converter c("CP932", "UTF-8");
    return c;
}

// Picks the shortest UTF-8 form, with six payload bits in each trailing byte. U+F8F0 takes the
// three-byte branch and becomes EF A3 B0.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Converts one character's bytes; false when iconv has no mapping.
bool ConvertOne(Converter& conv, const char* in, size_t len, std::string& out) {
    // A converter that failed to open refuses every character, so callers fall back to their
    // replacement instead of stopping.
    if (conv.cd == reinterpret_cast<iconv_t>(-1)) return false;
    char buf[16];
    char* src = const_cast<char*>(in);
    size_t src_left = len;
    char* dst = buf;
    size_t dst_left = sizeof buf;
    std::lock_guard lock(conv.mutex);
    // Puts the shared descriptor back in its initial state, so nothing left by an earlier call,
    // including a failed one, affects this character.
    iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(conv.cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) return false;
    out.append(buf, dst - buf);
    return true;
}

// Zero means "not special" and is never a mapped value, so callers can test the result as a
// condition.
char32_t SingleByteSpecial(uint8_t b) {
    switch (b) {
    case 0x80: return 0x0080;
    case 0xA0: return 0x00A0;
    case 0xFD: return 0xF8F0;
    case 0xFE: return 0xF8F1;
    case 0xFF: return 0xF8F2;
    default: return 0;
    }
}

}  // namespace

std::string Cp932ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 2);
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (char32_t special = SingleByteSpecial(b)) {
            AppendUtf8(out, special);
            ++i;
            continue;
        }
        // A lead byte that ends the text is passed alone; iconv rejects it as incomplete and it
        // becomes U+FFFD.
        const size_t len = (IsCp932LeadByte(b) && i + 1 < text.size()) ? 2 : 1;
        if (!ConvertOne(ToUtf8(), text.data() + i, len, out)) {
            ReportInvalidOnce("Unicode");
            AppendUtf8(out, 0xFFFD);
            // An invalid trail byte that is plain ASCII stays a character of its own.
            if (len == 2 && static_cast<uint8_t>(text[i + 1]) < 0x40) {
                // Only the lead byte is consumed here: 81 20 gives U+FFFD and then a space. With a
                // trail of 0x40 or more, a failed pair is replaced as a whole.
                ++i;
                continue;
            }
        }
        i += len;
    }
    return out;
}

std::string Utf8ToCp932(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        // The top bits of the first byte give the length: E3 shifted right by 4 is 14, so three
        // bytes. A stray continuation byte counts as one and is left for the converter to refuse.
        size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        // Keeps a sequence cut off by the end of the text from being read past it.
        if (i + len > text.size()) len = text.size() - i;
        if (len == 1 && b < 0x80) {
            out += static_cast<char>(b);
        } else if (!ConvertOne(FromUtf8(), text.data() + i, len, out)) {
            // The platform's own extra single bytes round-trip too.
            std::string probe;
            bool done = false;
            for (int s : {0x80, 0xA0, 0xFD, 0xFE, 0xFF}) {
                probe.clear();
                AppendUtf8(probe, SingleByteSpecial(static_cast<uint8_t>(s)));
                // Compares encoded forms, so no decoding is needed: C2 A0 equals the encoding of
                // U+00A0 and gives back the byte A0.
                if (probe == text.substr(i, len)) {
                    out += static_cast<char>(s);
                    done = true;
                    break;
                }
            }
            if (!done) {
                ReportInvalidOnce("CP932");
                out += '?';
            }
        }
        // Advances over the whole sequence, so an unmapped three-byte character leaves one
        // question mark, not three.
        i += len;
    }
    return out;
}

char32_t Cp932CharToUtf32(uint16_t code) {
    char bytes[2];
    size_t len = 0;
    // The high byte is written only when there is one: 0x82A0 becomes the pair 82 A0, while 0x41
    // stays a single byte.
    if (code > 0xFF) bytes[len++] = static_cast<char>(code >> 8);
    bytes[len++] = static_cast<char>(code & 0xFF);
    std::string utf8 = Cp932ToUtf8(std::string_view(bytes, len));
    // Decode the first UTF-8 character back to a code point.
    const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
    if (utf8.empty()) return 0xFFFD;
    if (p[0] < 0x80) return p[0];
    if ((p[0] >> 5) == 6 && utf8.size() >= 2) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    // For 0x82A0 the UTF-8 is E3 81 82, which gives 0x3000 | 0x40 | 0x02 = U+3042. Only the first
    // character is decoded, so a bad pair that left U+FFFD plus an ASCII character still returns
    // 0xFFFD.
    if ((p[0] >> 4) == 14 && utf8.size() >= 3) return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    if (utf8.size() >= 4) return ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    return 0xFFFD;
}

}  // namespace platform
