// The saved state's little-endian fields, appended or read back with bounds checks.
#include "game/resources/save_archive.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game {

// The position moves only when all n bytes are there, so a failed read consumes nothing.
const uint8_t* SaveArchive::Take(std::size_t n) {
    if (!Ok()) return nullptr;
    // m_pos never exceeds m_size, so the subtraction cannot wrap, whereas m_pos + n could. With 10
    // bytes and position 8, asking for 4 fails, since only 2 are left.
    if (n > m_size - m_pos) {
        Fail("cut short");
        return nullptr;
    }
    const uint8_t* p = m_data + m_pos;
    m_pos += n;
    return p;
}

void SaveArchive::Int(int32_t& v) {
    if (!IsReading()) {
        const auto u = static_cast<uint32_t>(v);
        // Lowest byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02
        // 01.
        for (int i = 0; i < 4; ++i) m_out->push_back(static_cast<uint8_t>(u >> (8 * i)));
        return;
    }
    if (const uint8_t* p = Take(4))
        v = static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

void SaveArchive::Double(double& v) {
    uint64_t u = 0;
    if (!IsReading()) {
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) m_out->push_back(static_cast<uint8_t>(u >> (8 * i)));
        return;
    }
    const uint8_t* p = Take(8);
    if (!p) return;
    // Runs from the last byte down, so p[0] ends up lowest, matching the order written above.
    for (int i = 7; i >= 0; --i) u = u << 8 | p[i];
    std::memcpy(&v, &u, 8);
    // Positions and speeds from a file must not carry a NaN into the scene's arithmetic.
    if (!std::isfinite(v)) v = 0;
}

void SaveArchive::Bytes(void* p, std::size_t n) {
    if (!IsReading()) {
        const auto* b = static_cast<const uint8_t*>(p);
        m_out->insert(m_out->end(), b, b + n);
        return;
    }
    if (const uint8_t* in = Take(n)) std::memcpy(p, in, n);
}

void SaveArchive::Text(std::string& s, std::size_t size) {
    if (!IsReading()) {
        // size must be at least 1, or size - 1 wraps. "abc" in a field of 8 gives 3 text bytes and
        // 5 zeros, so at least one NUL always follows.
        const std::size_t len = std::min(s.size(), size - 1);
        m_out->insert(m_out->end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(len));
        m_out->insert(m_out->end(), size - len, 0);
        return;
    }
    if (const uint8_t* p = Take(size)) {
        const char* text = reinterpret_cast<const char*>(p);
        // The search stops at size - 1, so the field's last byte never joins the text, even when
        // the file holds no NUL.
        s.assign(text, strnlen(text, size - 1));
    }
}

void SaveArchive::Zeros(std::size_t n) {
    if (!IsReading()) m_out->insert(m_out->end(), n, 0);
    else Take(n);
}

void SaveArchive::Count(int32_t& n, int32_t max, std::size_t record_size) {
    Int(n);
    // After a failed Int, n still holds the caller's value and is not judged. Otherwise 3 records
    // of 16 bytes need 48 left; with 40 the count is refused.
    if (!IsReading() || !Ok()) return;
    // A count is checked against the bytes left before anything is sized by it.
    if (n < 0 || n > max || static_cast<std::size_t>(n) * record_size > m_size - m_pos)
        Fail("a count the file does not hold");
}

}  // namespace game
