// The one-level wall: defaults and setters, the span integration, the support solution and the
// sampled diagrams.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "wall_analysis.h"
#include "input_rules.h"
#include "test_shapes.h"

namespace {

// A default one-level wall on a one-row catalogue whose EI is Ix·E/144 kip·ft².
struct Level1Fixture : ::testing::Test {
    std::unique_ptr<tBeamShapes> shapes = MakeShapes();  // Ix = 144, so EI = E
    tTieback_Level1 wall{true};
    void SetUp() override {
        wall.SetShapes(1, shapes.get());
        wall.SetShapes(2, shapes.get());
    }
    void SetUniformLoad(double w) {
        for (int i = 0; i < 4; ++i) wall.SetPressureW(i, w);
    }
};

TEST(Level1Defaults, ReadBackTheDefaultInputs) {
    tTieback_Level1 w(true);
    EXPECT_EQ(w.UnitSystem(), 1);
    EXPECT_EQ(w.GeomA(), 4.0);
    EXPECT_EQ(w.GeomB(), 11.0);
    const double px[] = {0, 2, 15, 16.5}, pw[] = {1, 5, 5, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(w.GetPressureX(i), px[i]) << i;
        EXPECT_EQ(w.GetPressureW(i), pw[i]) << i;
    }
    EXPECT_EQ(w.ElasticModulus(), 29000);
    EXPECT_EQ(w.YieldStress(), 50);
    EXPECT_EQ(w.MaxDeflection(), 0.5);
    EXPECT_EQ(w.Lb(), 3);
    EXPECT_EQ(w.Cb(), 1);
    EXPECT_EQ(w.AxialLoad(), 30);
    EXPECT_EQ(w.UnbracedLength(), 5);
    EXPECT_EQ(w.K(), 0.8);
    EXPECT_EQ(w.ShapeIndex(), 0);
    EXPECT_EQ(w.Angle1(), 15);
    EXPECT_TRUE(w.NeedsCalculation());
    EXPECT_EQ(w.GetPointCount(), 101);  // no cantilever points before a calculation
}

TEST(Level1Defaults, WithoutDefaultsEverythingIsZero) {
    tTieback_Level1 w(false);
    EXPECT_EQ(w.ShapeIndex(), -1);
    EXPECT_EQ(w.UnitSystem(), 0);
    for (double v : {w.GeomA(), w.GeomB(), w.ElasticModulus(), w.YieldStress(), w.MaxDeflection(),
                     w.Lb(), w.Cb(), w.AxialLoad(), w.UnbracedLength(), w.K(), w.Angle1(),
                     w.GetPressureX(3), w.GetPressureW(0)})
        EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(w.NeedsCalculation());
}

TEST_F(Level1Fixture, GeometrySettersMoveTheLastPressurePointOnly) {
    wall.SetGeomA(6);
    EXPECT_DOUBLE_EQ(wall.GetPressureX(3), 18.7);
    wall.SetGeomB(13);
    EXPECT_DOUBLE_EQ(wall.GetPressureX(3), 1.1 * 19);
    wall.SetE(1);
    wall.SetPressureX(3, 2);
    wall.SetLb(7);
    EXPECT_EQ(wall.GetPressureX(3), 2);
}

TEST_F(Level1Fixture, OutOfRangeIndexesChangeNothingButStillMarkDirty) {
    wall.Calculate();
    ASSERT_FALSE(wall.NeedsCalculation());
    wall.SetPressureW(4, 1);
    EXPECT_TRUE(wall.NeedsCalculation());
    wall.Calculate();
    wall.SetPressureX(-1, 1);
    EXPECT_TRUE(wall.NeedsCalculation());
    wall.Calculate();
    wall.SetShapes(3, nullptr);
    EXPECT_TRUE(wall.NeedsCalculation());
    EXPECT_NE(wall.GetEI(), 0.0);  // neither list was replaced
    EXPECT_EQ(wall.GetPressureX(4), 0.0);
    EXPECT_EQ(wall.GetPressureW(-1), 0.0);
    wall.Calculate();
    wall.SetE(wall.ElasticModulus());  // the same value marks it too
    EXPECT_TRUE(wall.NeedsCalculation());
}

TEST_F(Level1Fixture, UniformLoadOfOne) {
    SetUniformLoad(1);
    wall.Calculate();
    const auto& nf = wall.NodalForces();
    const auto& nm = wall.NodalMoments();
    EXPECT_NEAR(nf[0], 4, 1e-12);  // cantilever resultant
    EXPECT_NEAR(nm[0], 8, 1e-12);  // its moment about the tieback
    EXPECT_NEAR(nf[1], -11.81219, 1e-5);
    // statics: total load 16.5 on supports at 4 and 16.5
    EXPECT_NEAR(wall.GetReaction1(), -10.89, 1e-9);
    EXPECT_NEAR(wall.GetReaction2(), -5.61, 1e-9);

    const int U = wall.UpperPointCount();
    EXPECT_NEAR(wall.GetShearPoint(U - 1).Value, 4, 1e-12);
    EXPECT_NEAR(wall.GetShearPoint(U).Value, 4 - 10.89, 1e-9);
    EXPECT_NEAR(wall.GetShearPoint(U + 100).Value, 5.61, 1e-6);
    EXPECT_NEAR(wall.GetMomentPoint(U - 1).Value, 8, 1e-3);
    EXPECT_NEAR(wall.GetMomentPoint(U + 100).Value, 0, 1e-3);
    const DiagramPoint vmax = wall.GetMaxShear();
    EXPECT_DOUBLE_EQ(vmax.X, 4);
    EXPECT_NEAR(vmax.Value, -6.89, 1e-9);
}

TEST_F(Level1Fixture, DefaultPressureReactionsAndRotation) {
    wall.SetE(1000);  // EI = 1000 kip·ft²
    wall.Calculate();
    EXPECT_NEAR(wall.GetReaction1(), -49.26292, 1e-5);
    EXPECT_NEAR(wall.GetReaction2(), -26.23708, 1e-5);
    EXPECT_NEAR(wall.GetReaction1() + wall.GetReaction2(), -75.5, 1e-4);  // total load
    EXPECT_NEAR(wall.TiebackRotation(), -0.292587, 1e-6);
    EXPECT_NEAR(wall.NodalForces()[0], 16, 1e-12);
    EXPECT_NEAR(wall.NodalMoments()[0], 80.0 / 3, 1e-12);

    const double r1 = wall.GetReaction1(), r2 = wall.GetReaction2(), theta = wall.TiebackRotation();
    wall.SetE(2000);
    wall.Calculate();
    EXPECT_NEAR(wall.TiebackRotation(), theta / 2, 1e-12);
    EXPECT_NEAR(wall.GetReaction1(), r1, 1e-9);
    EXPECT_NEAR(wall.GetReaction2(), r2, 1e-9);
}

TEST_F(Level1Fixture, DiagramLayoutAndContinuity) {
    wall.Calculate();
    const int U = wall.UpperPointCount(), N = wall.GetPointCount();
    ASSERT_EQ(U, 32);  // 4 / (12.5 / 101) = 32.32
    ASSERT_EQ(N, 133);
    EXPECT_DOUBLE_EQ(wall.GetLoadingPoint(U - 1).X, 4);
    EXPECT_DOUBLE_EQ(wall.GetLoadingPoint(U).X, 4);
    EXPECT_NEAR(wall.GetLoadingPoint(N - 1).X, 16.5, 1e-12);
    EXPECT_EQ(wall.SpanTable().size(), 101u);
    EXPECT_EQ(wall.SpanTable().front().X, 4);
    EXPECT_NEAR(wall.SpanTable().back().X, 16.5, 1e-12);

    // The reaction is the only jump; moment, slope and deflection are continuous there.
    EXPECT_NEAR(wall.GetShearPoint(U).Value - wall.GetShearPoint(U - 1).Value, wall.GetReaction1(),
                1e-12);
    EXPECT_EQ(wall.GetMomentPoint(U).Value, wall.GetMomentPoint(U - 1).Value);
    EXPECT_EQ(wall.GetSlopePoint(U).Value, wall.GetSlopePoint(U - 1).Value);
    EXPECT_EQ(wall.GetDeflectionPoint(U).Value, wall.GetDeflectionPoint(U - 1).Value);
    EXPECT_DOUBLE_EQ(wall.GetSlopePoint(U - 1).Value, wall.TiebackRotation());
    EXPECT_NEAR(wall.GetDeflectionPoint(U - 1).Value, -wall.GetDeflectionPoint(N - 1).Value, 1e-12);
    for (int i : {-1, N}) {
        EXPECT_EQ(wall.GetShearPoint(i).X, 0);
        EXPECT_EQ(wall.GetShearPoint(i).Value, 0);
    }
}

TEST(Extremes, TieRules) {
    struct Case {
        std::vector<double> values;
        double expected;
        int index;
    };
    const Case cases[] = {
        {{3, -3}, -3, 1},                         // equal magnitude: the negative one
        {{-5, 5}, -5, 0},     {{-3, -1}, -3, 0},  // all negative: the minimum
        {{1, 4, 4, 2}, 4, 1},                     // the first to reach the extreme wins
        {{0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        DiagramPoints pts;
        for (size_t i = 0; i < c.values.size(); ++i) pts.push_back({double(i), c.values[i]});
        const DiagramPoint e = ExtremeOf(pts);
        EXPECT_EQ(e.Value, c.expected);
        EXPECT_EQ(e.X, c.index);
    }
    EXPECT_EQ(ExtremeOf({}).Value, 0);
}

// The extremes are stored by Calculate, not found by the getters: they must follow each new
// calculation, and a refused one leaves them with the diagrams they came from.
TEST(Extremes, FollowEachCalculationAndSurviveARefusal) {
    auto shapes = MakeShapes();
    using Diagram = DiagramPoint (tTieback_Level1::*)(int) const;
    using Extreme = DiagramPoint (tTieback_Level1::*)() const;
    const std::pair<Diagram, Extreme> kinds[] = {
        {&tTieback_Level1::GetShearPoint, &tTieback_Level1::GetMaxShear},
        {&tTieback_Level1::GetMomentPoint, &tTieback_Level1::GetMaxMoment},
        {&tTieback_Level1::GetDeflectionPoint, &tTieback_Level1::GetMaxDeflection},
    };
    for (int levels = 1; levels <= 4; ++levels) {
        SCOPED_TRACE(levels);
        auto w = MakeDefaultWall(levels);
        w->SetShapes(1, shapes.get());
        // The extremes must be those of the diagrams the wall holds now.
        auto expectExtremesOfTheDiagrams = [&](const char* when) {
            SCOPED_TRACE(when);
            for (const auto& [point, extreme] : kinds) {
                DiagramPoints diagram;
                for (int i = 0; i < w->GetPointCount(); ++i) diagram.push_back(((*w).*point)(i));
                ASSERT_FALSE(diagram.empty());
                const DiagramPoint expected = ExtremeOf(diagram), got = ((*w).*extreme)();
                EXPECT_EQ(got.X, expected.X);
                EXPECT_EQ(got.Value, expected.Value);
            }
        };
        w->Calculate();
        expectExtremesOfTheDiagrams("defaults");
        const DiagramPoint first = w->GetMaxMoment();
        for (int i = 0; i < 4; ++i) w->SetPressureW(i, 3 * w->GetPressureW(i));
        w->Calculate();
        EXPECT_NE(w->GetMaxMoment().Value, first.Value);
        expectExtremesOfTheDiagrams("three times the load");
        w->SetGeomA(0);
        EXPECT_THROW(w->Calculate(), InputError);
        EXPECT_TRUE(w->NeedsCalculation());
        expectExtremesOfTheDiagrams("refused");
    }
}

TEST(LoadRule, PiecewiseLinearWithTheLastSegmentExtended) {
    const PressurePoints p{{{0, 1}, {2, 5}, {15, 5}, {16.5, 1}}};
    EXPECT_DOUBLE_EQ(static_cast<double>(LoadAt(p, 0)), 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(LoadAt(p, 1)), 3);
    EXPECT_DOUBLE_EQ(static_cast<double>(LoadAt(p, 2)), 5);
    EXPECT_DOUBLE_EQ(static_cast<double>(LoadAt(p, 15.75)), 3);
    EXPECT_DOUBLE_EQ(static_cast<double>(LoadAt(p, 18)), -3);  // not clamped
}

}  // namespace
