// The member cache's order and eviction, worked through by hand on a clock that ticks
// once per insertion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/archive/archive_cache.h"
#include "engine/platform/clock.h"

namespace {

using engine::CArchiveCache;

class StepClock : public platform::Clock {
public:
    uint32_t now_ms() const override { return ++m_now; }
    void sleep_ms(uint32_t ms) override { m_now += ms; }

private:
    mutable uint32_t m_now = 0;
};

std::string Order(const CArchiveCache& cache) {
    std::string s;
    for (size_t i = 0; i < cache.GetCount(); ++i) s += cache.GetEntry(i).name;
    return s;
}

void Fetch(CArchiveCache& cache, const char* name) {
    uint8_t buf[16];
    const auto* e = cache.FindEntry(name);
    ASSERT_NE(e, nullptr) << name;
    cache.Fetch(e, buf);
}

TEST(ArchiveCache, HitsOutrankAgeAndTheLastEntryGoesFirst) {
    StepClock clock;
    CArchiveCache cache;
    cache.SetClock(&clock);
    cache.SetLimit(10);
    const std::vector<uint8_t> four(4, 1), six(6, 2);
    EXPECT_EQ(cache.Insert("A", four), 0);  // [A], total 4
    EXPECT_EQ(cache.Insert("B", four), 0);  // [A B], total 8
    EXPECT_EQ(cache.Insert("b", four), 1);  // already cached, in any case
    Fetch(cache, "B");                      // newest first: [B A]; B has a hit
    EXPECT_EQ(Order(cache), "BA");
    EXPECT_EQ(cache.Insert("C", four), 0);  // total 12 > 10: A (last) goes, then C is appended
    EXPECT_EQ(Order(cache), "BC");
    EXPECT_EQ(cache.GetTotal(), 8u);
    // Age puts C first, hits put B back in front; total 14 evicts C, leaving exactly 10.
    EXPECT_EQ(cache.Insert("D", six), 0);
    EXPECT_EQ(Order(cache), "BD");
    EXPECT_EQ(cache.GetTotal(), 10u);
    EXPECT_EQ(cache.FindEntry("c"), nullptr);
}

TEST(ArchiveCache, ExchangeSortIsNotStable) {
    StepClock clock;
    CArchiveCache cache;
    cache.SetClock(&clock);
    const std::vector<uint8_t> one(1, 0);
    cache.Insert("1", one);
    cache.Insert("2", one);
    cache.Insert("3", one);  // reorder before the append: [2 1], then [2 1 3]
    EXPECT_EQ(Order(cache), "213");
    // By age [3 2 1]; by hits the swap of 3 and 1 leaves 2 ahead of the newer 3.
    Fetch(cache, "1");
    EXPECT_EQ(Order(cache), "123");
    // So the next eviction takes the newest entry, 3.
    cache.SetLimit(3);
    cache.Insert("4", one);
    EXPECT_EQ(Order(cache), "124");
}

TEST(ArchiveCache, LimitZeroKeepsNothing) {
    CArchiveCache cache;
    cache.SetLimit(0);
    const std::vector<uint8_t> bytes(3, 9);
    EXPECT_EQ(cache.Insert("x", bytes), 0);
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.FindEntry("x"), nullptr);
}

TEST(ArchiveCache, FetchCopiesTheBytes) {
    CArchiveCache cache;
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
    cache.Insert("v", bytes);
    std::vector<uint8_t> out(5, 0);
    cache.Fetch(cache.FindEntry("V"), out);
    EXPECT_EQ(out, bytes);
}

}  // namespace
