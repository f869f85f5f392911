// Calculate allocates nothing once a design has been calculated: its tables and diagrams keep
// their room, the stiffness solution works in matrices it owns, and checking the input rules of
// a good design spells no message. Counted with a replaced operator new.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "test_shapes.h"

namespace {
std::atomic<long> g_allocations{0};
}

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(Calculate, AllocatesNothingForADesignCalculatedBefore) {
    const auto shapes = MakeShapes();
    for (int levels = 1; levels <= 4; ++levels) {
        SCOPED_TRACE(std::to_string(levels) + " levels");
        const auto w = MakeDefaultWall(levels);
        w->SetShapes(kUnitsUS, shapes.get());
        w->Calculate();
        for (const auto change : {+[](tTieback_Level1&) {},  // the same design again
                                  +[](tTieback_Level1& m) { m.SetPressureW(2, 7.5); },
                                  +[](tTieback_Level1& m) { m.SetTiebackAngle(1, 20); }}) {
            change(*w);
            const long before = g_allocations.load();
            w->Calculate();
            EXPECT_EQ(g_allocations.load() - before, 0);
            EXPECT_FALSE(w->NeedsCalculation());
        }
    }
    // The counter counts: a refused design builds its message.
    const auto w = MakeDefaultWall(4);
    w->SetShapes(kUnitsUS, shapes.get());
    w->SetGeomA(-1);
    const long before = g_allocations.load();
    EXPECT_ANY_THROW(w->Calculate());
    EXPECT_GT(g_allocations.load() - before, 0);
}

}  // namespace
