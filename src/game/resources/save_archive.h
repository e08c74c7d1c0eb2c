// The byte form of saved state, in both directions. Each owner of saved state lays its part out
// once, as one Serialise over a SaveArchive: writing, the archive appends the fields it is
// handed as little-endian bytes; reading, it fills the same fields from a file's bytes, every
// read checked against what is left. The part's layout therefore stands in one place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace game {

class SaveArchive {
public:
    /// An archive that appends to `out` (not owned; outlives the archive).
    static SaveArchive Writer(std::vector<uint8_t>& out) { return SaveArchive(&out, nullptr, 0); }
    /// An archive that reads the `size` bytes at `data` (not owned; outlive the archive).
    static SaveArchive Reader(const uint8_t* data, std::size_t size) { return SaveArchive(nullptr, data, size); }

    bool IsReading() const { return m_out == nullptr; }
    /// False once a read ran past the end or a count was refused; every later read then
    /// leaves its field as it was. Writing never fails.
    bool Ok() const { return m_failure == nullptr; }
    /// Why reading stopped ("cut short", or the refusal of a count), or null while Ok.
    const char* Failure() const { return m_failure; }
    /// The bytes read so far (written so far, when writing).
    std::size_t Position() const { return IsReading() ? m_pos : m_out->size(); }

    void Int(int32_t& v);
    /// Read values that are not finite become 0.
    void Double(double& v);
    void Bytes(void* p, std::size_t n);
    /// A record stored as memory holds it.
    template <class T>
    void Raw(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof v);
    }
    /// A text field stored as memory holds it; a read one is made to end in a NUL.
    template <std::size_t N>
    void Text(char (&field)[N]) {
        Bytes(field, N);
        if (IsReading()) field[N - 1] = '\0';
    }
    /// A text field of `size` bytes: written cut to size - 1 bytes and NUL-filled; read up to
    /// its first NUL.
    void Text(std::string& s, std::size_t size);
    /// Bytes the layout keeps free: written as zeros, skipped when read.
    void Zeros(std::size_t n);
    /// The count of the records that follow, each `record_size` bytes. A read count below 0,
    /// above `max`, or of more records than the bytes left hold fails the archive.
    void Count(int32_t& n, int32_t max, std::size_t record_size);
    /// A count (as Count) followed by that many records, each laid out by its own Serialise.
    /// A refused count reads no record.
    template <class Record>
    void Records(std::vector<Record>& records, int32_t max, std::size_t record_size) {
        int32_t count = static_cast<int32_t>(records.size());
        Count(count, max, record_size);
        if (IsReading()) records.resize(Ok() ? static_cast<std::size_t>(count) : 0);
        for (Record& record : records) record.Serialise(*this);
    }

private:
    SaveArchive(std::vector<uint8_t>* out, const uint8_t* data, std::size_t size)
        : m_out(out), m_data(data), m_size(size) {}
    /// Reading: the next n bytes, or null (and the archive failed) when fewer are left.
    const uint8_t* Take(std::size_t n);
    void Fail(const char* why) {
        if (!m_failure) m_failure = why;
    }

    std::vector<uint8_t>* m_out;
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    const char* m_failure = nullptr;
};

}  // namespace game
