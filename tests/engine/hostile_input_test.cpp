// Every level fed hostile inputs: zeros, negatives, NaN, infinities, huge and tiny numbers,
// pressure points out of order or coinciding. Each call either returns or raises the engine's
// ArithmeticError; none crashes, hangs or reads outside an array (the sanitizer build checks
// the last).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "calculation4.h"
#include "test_shapes.h"

namespace {

const double kHostile[] = {0,
                           -1,
                           1,
                           5,
                           1e300,
                           -1e300,
                           1e-300,
                           1e-9,
                           0.04,
                           16.5,
                           2,
                           15,
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           1.7e308};

template <typename W>
void ReadEverything(const W& w) {
    const int n = w.GetPointCount();
    for (int i = -1; i <= n; ++i) {
        w.GetLoadingPoint(i);
        w.GetShearPoint(i);
        w.GetMomentPoint(i);
        w.GetSlopePoint(i);
        w.GetDeflectionPoint(i);
    }
    w.GetMaxShear();
    w.GetMaxMoment();
    w.GetMaxDeflection();
    w.GetReaction1();
    w.GetReaction2();
    w.GetRequiredAw();
    w.IsShearAdequate();
    w.GetRequiredZx();
    w.IsBendingAdequate();
    w.GetDeflectionRatio();
    w.GetTiebackForce1();
    w.GetTestLoad1();
    w.GetUnbondedLength1();
    w.GetRequiredEmbedment();
    w.GetTschebotarioffDepth();
    w.GetRts();
    w.GetLp();
    w.GetLr();
    w.GetFcrLTB();
    w.GetMnOverOmega();
    w.GetKLr();
    w.GetFe();
    w.GetFcrAxial();
    w.GetPnOverOmega();
    w.GetCombinedUtilization();
}

TEST(HostileInputs, EveryLevelReturnsOrRaisesTheEngineError) {
    auto shapes = MakeShapes();
    std::mt19937 rng(7);
    std::uniform_int_distribution<size_t> pick(0, std::size(kHostile) - 1);
    std::uniform_int_distribution<int> coin(0, 3);
    auto value = [&](double normal) { return coin(rng) == 0 ? kHostile[pick(rng)] : normal; };
    int raised = 0, returned = 0;
    for (int trial = 0; trial < 600; ++trial) {
        const int levels = 1 + trial % 4;
        auto w = MakeDefaultWall(levels);
        w->SetShapes(1, shapes.get());
        w->SetShapes(2, shapes.get());
        w->SetGeomA(value(w->GeomA()));
        w->SetGeomB(value(w->GeomB()));
        if (auto* w2 = dynamic_cast<tTieback_Level2*>(w.get())) {
            w2->SetGeomC(value(w2->GeomC()));
            w2->SetAngle2(value(15));
        }
        if (auto* w3 = dynamic_cast<tTieback_Level3*>(w.get())) w3->SetGeomD(value(w3->GeomD()));
        if (auto* w4 = dynamic_cast<tTieback_Level4*>(w.get())) w4->SetGeomE(value(w4->GeomE()));
        for (int i = 0; i < 4; ++i) {
            w->SetPressureX(i, value(w->GetPressureX(i)));
            w->SetPressureW(i, value(w->GetPressureW(i)));
        }
        w->SetE(value(29000));
        w->SetFy(value(50));
        w->SetMaxDeflection(value(0.5));
        w->SetLb(value(3));
        w->SetCb(value(1));
        w->SetAxialLoad(value(30));
        w->SetUnbracedLength(value(5));
        w->SetK(value(0.8));
        w->SetAngle1(value(15));
        if (coin(rng) == 0) w->SetShapeIndex(coin(rng) - 1);
        if (coin(rng) == 0) w->SetUnitSystem(static_cast<uint8_t>(coin(rng)));
        try {
            w->Calculate();
            ++returned;
        } catch (const ArithmeticError& e) {
            EXPECT_TRUE(w->NeedsCalculation());
            EXPECT_NE(std::string(e.what()), "");
            ++raised;
        }
        ReadEverything(*w);
    }
    EXPECT_GT(raised, 0);
    EXPECT_GT(returned, 0);
}

TEST(HostileInputs, TinySpansThatRoundToOnePoint) {
    auto shapes = MakeShapes();
    for (double tiny : {1e-3, 0.02, 0.04, 0.06}) {
        tTieback_Level4 w(true);
        w.SetShapes(1, shapes.get());
        w.SetGeomC(tiny);
        try {
            w.Calculate();
        } catch (const ArithmeticError&) {
            EXPECT_TRUE(w.NeedsCalculation());
        }
        ReadEverything(w);
    }
}

}  // namespace

namespace {

// The pipeline's steps are public: a diagram step run on its own after the point counts changed
// must not integrate a source sized for the old counts.
TEST(HostileInputs, DiagramStepsAfterTheCountsChanged) {
    auto shapes = MakeShapes();
    for (int levels = 1; levels <= 4; ++levels) {
        SCOPED_TRACE(levels);
        auto w = MakeDefaultWall(levels);
        w->SetShapes(1, shapes.get());
        w->Calculate();
        w->SetGeomA(levels == 1 ? 8 : 0);
        if (auto* w2 = dynamic_cast<tTieback_Level2*>(w.get()))
            w2->ComputePointCounts();
        else
            w->ComputeUpperPointCount();
        w->BuildShearDiagram();
        w->BuildMomentDiagram();
        w->BuildSlopeDiagram();
        w->BuildDeflectionDiagram();
        EXPECT_EQ(w->GetShearPoint(0).Value, 0);
        EXPECT_EQ(w->GetMaxDeflection().Value, 0);
    }
}

}  // namespace
