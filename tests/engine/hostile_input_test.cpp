// Every level fed hostile inputs: zeros, negatives, NaN, infinities, huge and tiny numbers,
// pressure points out of order or coinciding. The input rules refuse each design they should,
// every other design is computed to finite results; none crashes, hangs or reads outside an
// array (the sanitizer build checks the last).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "levels.h"
#include "input_rules.h"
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

TEST(HostileInputs, EveryLevelIsRefusedOrComputedToFiniteResults) {
    auto shapes = MakeShapes();
    std::mt19937 rng(7);
    std::uniform_int_distribution<size_t> pick(0, std::size(kHostile) - 1);
    std::uniform_int_distribution<int> coin(0, 3);
    auto value = [&](double normal) { return coin(rng) == 0 ? kHostile[pick(rng)] : normal; };
    int refused = 0, raised = 0, returned = 0;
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
        // Refused by the input rules, or computed to finite results; a division error that
        // still happens names its step.
        const auto problem = FindInputProblem(*w);
        try {
            w->Calculate();
            EXPECT_FALSE(problem.has_value()) << problem->what();
            for (int k = 1; k <= w->TiebackCount() + 1; ++k)
                EXPECT_TRUE(std::isfinite(w->Reaction(k)));
            for (const DiagramPoint& p :
                 {w->GetMaxShear(), w->GetMaxMoment(), w->GetMaxDeflection()})
                EXPECT_TRUE(std::isfinite(p.Value));
            ++returned;
        } catch (const InputError& e) {
            ASSERT_TRUE(problem.has_value());
            EXPECT_EQ(std::string(e.what()), problem->what());
            EXPECT_TRUE(w->NeedsCalculation());
            ++refused;
        } catch (const ArithmeticError& e) {
            EXPECT_FALSE(problem.has_value());
            EXPECT_EQ(std::string(e.what()).rfind("The calculation failed", 0), 0u) << e.what();
            EXPECT_TRUE(w->NeedsCalculation());
            ++raised;
        }
        ReadEverything(*w);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(returned, 0);
    EXPECT_EQ(raised, 0);  // the rules leave no hostile value for a step to trip over
}

TEST(HostileInputs, TinySpansThatRoundToOnePoint) {
    auto shapes = MakeShapes();
    for (double tiny : {1e-3, 0.02, 0.04, 0.06}) {
        SCOPED_TRACE(tiny);
        tTieback_Level4 w(true);
        w.SetShapes(1, shapes.get());
        w.SetGeomC(tiny);
        w.SetPressureX(2, 10);  // within the shorter wall
        // Refused when c would get fewer than two diagram points, computed otherwise.
        const bool refused = w.Sampling().points[2] < 2;
        EXPECT_EQ(refused, tiny < 0.03);  // 1.5 spacings of 6.2 ft / 401 = 0.0232 ft
        if (refused)
            EXPECT_THROW(w.Calculate(), InputError);
        else
            EXPECT_NO_THROW(w.Calculate());
        EXPECT_EQ(w.NeedsCalculation(), refused);
        ReadEverything(w);
    }
}

}  // namespace
