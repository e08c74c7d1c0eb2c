// LZSS encoding: hash chains over the last 4096 bytes find the longest match at every
// position; the parse is then chosen by cost (9 bits a literal, 17 bits a reference), which
// for this format is the smallest output those matches allow.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "engine/archive/lzss.h"

namespace engine {
namespace {

constexpr int kHashBits = 15;
constexpr uint32_t kHashSize = 1u << kHashBits;
constexpr uint32_t kChainMask = 2 * kLzssWindowSize - 1;
constexpr int32_t kNone = -1;
// The parse is chosen block by block so that the cost table stays small.
constexpr size_t kParseBlock = 1 << 18;

struct Match {
    uint32_t length = 0;
    uint32_t distance = 0;
};

// Finds matches in a buffer that starts with 4096 zero bytes standing for the zeroed window,
// followed by the input. Buffer index 4096 + i is input byte i.
class MatchFinder {
public:
    MatchFinder(const std::vector<uint8_t>& buf, int max_chain)
        : m_buf(buf), m_max_chain(max_chain), m_head(Table(kHashSize)), m_prev(Table(kChainMask + 1)) {}

    // Inserts buffer positions up to (not including) `end`.
    void InsertUpTo(size_t end) {
        const size_t limit = m_buf.size() >= 3 ? m_buf.size() - 2 : 0;
        end = std::min(end, limit);
        // The zeroed window's positions whose three bytes lie inside it all hash the same: one
        // chain, each position linked to the one before it, made at once.
        constexpr size_t kZeroRun = kLzssWindowSize - 2;
        static_assert(kZeroRun <= kChainMask + 1);
        if (m_next_insert == 0 && end >= kZeroRun) {
            for (size_t p = 1; p < kZeroRun; ++p) m_prev[p] = static_cast<int32_t>(p);  // p - 1, stored + 1
            m_head[Hash(0)] = static_cast<int32_t>(kZeroRun);
            m_next_insert = kZeroRun;
        }
        for (; m_next_insert < end; ++m_next_insert) {
            uint32_t h = Hash(m_next_insert);
            m_prev[m_next_insert & kChainMask] = m_head[h];
            m_head[h] = static_cast<int32_t>(m_next_insert + 1);
        }
    }

    // The longest match for buffer position `at` among earlier positions at most 4096 back,
    // at most `max_len` long. Positions before `at` must have been inserted.
    Match Longest(size_t at, size_t max_len) const {
        Match best;
        if (max_len < kLzssMinMatch || at + 2 >= m_buf.size()) return best;
        const uint8_t* cur = m_buf.data() + at;
        int32_t cand = m_head[Hash(at)] - 1;
        // The chain head may be `at` itself when it was inserted already.
        if (cand == static_cast<int32_t>(at)) cand = m_prev[at & kChainMask] - 1;
        for (int chain = m_max_chain; cand != kNone && chain > 0; --chain) {
            const size_t distance = at - static_cast<size_t>(cand);
            if (distance > kLzssWindowSize || distance == 0) break;
            const uint8_t* from = m_buf.data() + cand;
            if (from[best.length] == cur[best.length] && from[0] == cur[0]) {
                size_t len = 0;
                while (len < max_len && from[len] == cur[len]) ++len;
                if (len > best.length) {
                    best.length = static_cast<uint32_t>(len);
                    best.distance = static_cast<uint32_t>(distance);
                    if (len == max_len) break;
                }
            }
            int32_t next = m_prev[cand & kChainMask] - 1;
            if (next >= cand) break;  // a slot reused by a newer position: the chain ends
            cand = next;
        }
        if (best.length < kLzssMinMatch) best = {};
        return best;
    }

private:
    uint32_t Hash(size_t at) const {
        uint32_t v = m_buf[at] | (m_buf[at + 1] << 8) | (m_buf[at + 2] << 16);
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    // The tables hold positions + 1, 0 for none, so that they start as zeroed memory: calloc
    // takes fresh pages from the system without writing them, where a fill would touch all 160 KB
    // for each member however small it is.
    using Positions = std::unique_ptr<int32_t[], decltype(&std::free)>;
    static Positions Table(size_t count) {
        Positions table(static_cast<int32_t*>(std::calloc(count, sizeof(int32_t))), &std::free);
        if (!table) throw std::bad_alloc();
        return table;
    }

    const std::vector<uint8_t>& m_buf;
    int m_max_chain;
    Positions m_head;
    Positions m_prev;
    size_t m_next_insert = 0;
};

class Emitter {
public:
    explicit Emitter(size_t reserve) { m_out.reserve(reserve); }

    void Literal(uint8_t c) {
        Flag(1);
        m_out.push_back(c);
    }
    // A reference for output position pos copying len bytes from `distance` back.
    void Reference(size_t pos, size_t distance, size_t len) {
        Flag(0);
        const size_t p = (kLzssWindowStart + pos - distance) & (kLzssWindowSize - 1);
        m_out.push_back(static_cast<uint8_t>(p & 0xFF));
        m_out.push_back(static_cast<uint8_t>(((p >> 4) & 0xF0) | (len - kLzssMinMatch)));
    }
    std::vector<uint8_t> Take() { return std::move(m_out); }

private:
    void Flag(unsigned bit) {
        if (m_bits == 8) {
            m_flag_at = m_out.size();
            m_out.push_back(0);
            m_bits = 0;
        }
        m_out[m_flag_at] |= static_cast<uint8_t>(bit << m_bits);
        ++m_bits;
    }

    std::vector<uint8_t> m_out;
    size_t m_flag_at = 0;
    int m_bits = 8;
};

}  // namespace

std::vector<uint8_t> LzssEncode(std::span<const uint8_t> in, LzssEffort effort) {
    const size_t n = in.size();
    std::vector<uint8_t> buf(kLzssWindowSize + n, 0);
    if (n) std::memcpy(buf.data() + kLzssWindowSize, in.data(), n);
    MatchFinder finder(buf, effort == LzssEffort::Best ? 512 : 24);
    Emitter emit(n + n / 8 + 16);

    if (effort == LzssEffort::Fast) {
        // Greedy: take the longest match wherever there is one.
        size_t i = 0;
        while (i < n) {
            finder.InsertUpTo(kLzssWindowSize + i);
            Match m = finder.Longest(kLzssWindowSize + i, std::min(kLzssMaxMatch, n - i));
            if (m.length == 0) {
                emit.Literal(in[i]);
                ++i;
            } else {
                emit.Reference(i, m.distance, m.length);
                i += m.length;
            }
        }
        return emit.Take();
    }

    // Cost-optimal parse per block: cost[k] is the fewest bits to encode block bytes k..end.
    std::vector<Match> matches;
    std::vector<uint32_t> cost;
    std::vector<uint8_t> choice;  // 0 = literal, else the reference length taken
    for (size_t start = 0; start < n; start += kParseBlock) {
        const size_t len = std::min(kParseBlock, n - start);
        matches.assign(len, Match{});
        for (size_t k = 0; k < len; ++k) {
            finder.InsertUpTo(kLzssWindowSize + start + k);
            matches[k] = finder.Longest(kLzssWindowSize + start + k, std::min(kLzssMaxMatch, len - k));
        }
        cost.assign(len + 1, 0);
        choice.assign(len, 0);
        for (size_t k = len; k-- > 0;) {
            uint32_t best = cost[k + 1] + 9;
            uint8_t pick = 0;
            for (uint32_t l = kLzssMinMatch; l <= matches[k].length; ++l) {
                uint32_t c = cost[k + l] + 17;
                if (c < best || (c == best && pick != 0)) {
                    best = c;
                    pick = static_cast<uint8_t>(l);
                }
            }
            cost[k] = best;
            choice[k] = pick;
        }
        for (size_t k = 0; k < len;) {
            if (choice[k] == 0) {
                emit.Literal(in[start + k]);
                ++k;
            } else {
                emit.Reference(start + k, matches[k].distance, choice[k]);
                k += choice[k];
            }
        }
    }
    return emit.Take();
}

}  // namespace engine
