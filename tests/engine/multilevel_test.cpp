// Walls with two, three and four tieback levels: defaults, point and row counts, the doubled
// support points, reactions of the known load cases, diagram jumps and the stiffness guard.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input_rules.h"
#include "levels.h"
#include "test_shapes.h"

namespace {

// A default wall of 2 to 4 levels, as the class they all derive from.
std::unique_ptr<tTieback_Level2> MakeWall(int levels) {
    return std::unique_ptr<tTieback_Level2>(
        static_cast<tTieback_Level2*>(MakeDefaultWall(levels).release()));
}

// The reaction getters of an n-level wall, R1 first; the last one is the pin at L.
std::vector<double> Reactions(const tTieback_Level2& w) {
    std::vector<double> r = {w.GetReaction1(), w.GetReaction2(), w.GetReaction3()};
    if (auto* w3 = dynamic_cast<const tTieback_Level3*>(&w)) r.push_back(w3->GetReaction4());
    if (auto* w4 = dynamic_cast<const tTieback_Level4*>(&w)) r.push_back(w4->GetReaction5());
    return r;
}

struct Walls : ::testing::Test {
    std::unique_ptr<tBeamShapes> shapes = MakeShapes();
    std::unique_ptr<tTieback_Level2> Wall(int levels) {
        auto w = MakeWall(levels);
        w->SetShapes(1, shapes.get());
        w->SetShapes(2, shapes.get());
        return w;
    }
};

TEST_F(Walls, DefaultsAndCounts) {
    struct Case {
        int levels;
        std::vector<double> geometry;  // a, b, c, d, e
        int pointsBefore, pointsAfter, rows;
        std::vector<int> counts;        // m, N1, N2, N3
        std::vector<int> supportIndex;  // first index below each tieback
        std::vector<double> supportX;
    };
    const Case cases[] = {
        {2, {4, 5, 6}, 201, 442, 335, {107, 134}, {107, 241}, {4, 9}},
        {3, {3, 3, 4, 5}, 401, 1018, 833, {185, 185, 247}, {185, 370, 617}, {3, 6, 10}},
        {4,
         {1, 2, 3, 4, 5},
         401,
         1018,
         956,
         {62, 123, 185, 247},
         {62, 185, 370, 617},
         {1, 3, 6, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        auto w = Wall(c.levels);
        std::vector<double> geometry = {w->GeomA(), w->GeomB(), w->GeomC()};
        if (auto* w3 = dynamic_cast<tTieback_Level3*>(w.get())) geometry.push_back(w3->GeomD());
        if (auto* w4 = dynamic_cast<tTieback_Level4*>(w.get())) geometry.push_back(w4->GeomE());
        EXPECT_EQ(geometry, c.geometry);
        EXPECT_DOUBLE_EQ(w->GetShoredHeight(), 15);
        EXPECT_DOUBLE_EQ(w->GetTotalLength(), 16.5);
        EXPECT_DOUBLE_EQ(w->GetPressureX(3), 16.5);
        EXPECT_EQ(w->Angle1(), 15);
        EXPECT_EQ(w->Angle2(), 15);
        EXPECT_TRUE(w->NeedsCalculation());
        EXPECT_EQ(w->GetPointCount(), c.pointsBefore);

        w->Calculate();
        EXPECT_FALSE(w->NeedsCalculation());
        EXPECT_EQ(w->GetPointCount(), c.pointsAfter);
        EXPECT_EQ(static_cast<int>(w->Analysis().SpanTable().size()), c.rows);
        EXPECT_EQ(w->Analysis().UpperPointCount(), c.counts[0]);
        for (size_t k = 1; k < c.counts.size(); ++k)
            EXPECT_EQ(w->Analysis().SpanPointCount(static_cast<int>(k)), c.counts[k]);
        for (size_t k = 0; k < c.supportIndex.size(); ++k) {
            const int i = c.supportIndex[k];
            EXPECT_DOUBLE_EQ(w->GetLoadingPoint(i - 1).X, c.supportX[k]);
            EXPECT_DOUBLE_EQ(w->GetLoadingPoint(i).X, c.supportX[k]);
        }
        EXPECT_NEAR(w->GetShearPoint(c.pointsAfter - 1).X, 16.5, 1e-12);
        EXPECT_EQ(w->GetShearPoint(c.pointsAfter).X, 0);
    }
}

// Calculate fills only the span-table columns the analysis reads whole, and of the other sums
// the first and last rows; SpanTable fills in the rest. It must do so with the calculation's own
// arithmetic: the fixed-end actions and the nodal loads formed again from the filled rows are
// the values the calculation used, to the bit, in either arithmetic.
TEST_F(Walls, SpanTableFillsItsColumnsAsTheCalculationFormedThem) {
    for (int levels = 2; levels <= 4; ++levels) {
        for (const auto arithmetic :
             {tTieback_Level1::Arithmetic::Double, tTieback_Level1::Arithmetic::Extended}) {
            SCOPED_TRACE(std::to_string(levels) + " levels, arithmetic " +
                         std::to_string(static_cast<int>(arithmetic)));
            auto w = Wall(levels);
            w->SetPressureW(2, 1.7);  // a diagram whose sums are not round numbers
            w->Calculate(arithmetic);
            const tMultiSpan& a = w->Analysis();
            const std::vector<double> forces = a.NodalForces();
            const SpanGeometry g = w->Geometry();
            const double EI = w->GetEI();
            const std::vector<SpanRow>& table = a.SpanTable();
            int first = 0;
            for (int k = 1; k <= levels; ++k) {
                const SpanRow& top = table[first];
                EXPECT_EQ(top.Shear0, 0);
                EXPECT_EQ(top.Moment0, 0);
                EXPECT_EQ(top.Slope0, 0);
                EXPECT_EQ(top.Deflection0, 0);
                const double moment = a.SpanFixedMoment(g, k, EI);
                EXPECT_EQ(top.Shear, a.SpanFixedShear(g, k, EI));
                EXPECT_EQ(top.Moment, k == 1 ? -moment : moment);
                if (k >= 2) {
                    EXPECT_EQ(forces[2 * k - 1],
                              static_cast<double>(static_cast<long double>(table[first - 1].Shear) -
                                                  top.Shear));
                }
                first += k < levels ? a.SpanPointCount(k) : a.LastSpanSteps() + 1;
            }
            EXPECT_EQ(first, static_cast<int>(table.size()));
            EXPECT_EQ(forces[2 * levels + 1], table.back().Shear);
        }
    }
}

TEST_F(Walls, GeometrySettersFollowTheirLevel) {
    auto w2 = Wall(2);
    w2->SetGeomC(9);
    EXPECT_DOUBLE_EQ(w2->GetPressureX(3), 1.1 * 18);
    tTieback_Level3 w3(true);
    w3.SetGeomD(10);
    EXPECT_DOUBLE_EQ(w3.GetPressureX(3), 1.1 * 20);
    tTieback_Level4 w4(true);
    w4.SetGeomA(2);
    EXPECT_DOUBLE_EQ(w4.GetPressureX(3), 1.1 * 16);
}

// Reactions by level and load, R1 first, the pin at L last. Statics: each row sums to minus the
// total load on 0..L (75.5 for the default diagram, 16.5 for a uniform load of 1).
TEST_F(Walls, ReactionsOfTheKnownLoadCases) {
    struct Case {
        int levels;
        std::vector<PressurePoint> pressure;  // empty: the default diagram
        std::vector<double> expected;
        double tolerance;
    };
    const std::vector<PressurePoint> uniform = {{0, 1}, {2, 1}, {15, 1}, {16.5, 1}};
    const std::vector<PressurePoint> uneven = {{0, 0}, {2, 6}, {6, 2}, {16.5, 1}};
    const Case cases[] = {
        {2, {}, {-29.520, -32.905, -13.075}, 1e-3},
        {2, uniform, {-7.326, -5.940, -3.234}, 1e-3},
        {2, uneven, {-27.352, -6.174, -4.224}, 1e-3},
        {3, {}, {-23.004, -7.969, -34.087, -10.440}, 1e-3},
        {3, uniform, {-6.173, -0.664, -7.048, -2.615}, 1e-3},
        // Node terms formed from the true end moment of the span above, which matches the
        // exact continuous-beam solution.
        {3, uneven, {-22.0111, -2.0972, -10.6212, -3.0205}, 1e-4},
        {4, {}, {-4.784, -14.307, -12.527, -33.379, -10.504}, 1e-3},
        // The three-moment equation gives −1.914777, −2.692533, −2.488601, −6.764068, −2.640021
        // (tests/engine/worked_examples.py); the method comes within 3e-5 of each.
        {4, uniform, {-1.915, -2.693, -2.489, -6.764, -2.640}, 1e-3},
        {4, uneven, {-4.9518, -13.0100, -6.8144, -9.8875, -3.0862}, 1e-4},
    };
    for (const Case& c : cases) {
        auto w = Wall(c.levels);
        for (size_t i = 0; i < c.pressure.size(); ++i) {
            if (i == 1 || i == 2) w->SetPressureX(static_cast<int>(i), c.pressure[i].X);
            w->SetPressureW(static_cast<int>(i), c.pressure[i].W);
        }
        w->Calculate();
        const auto r = Reactions(*w);
        ASSERT_EQ(r.size(), c.expected.size());
        for (size_t i = 0; i < r.size(); ++i)
            EXPECT_NEAR(r[i], c.expected[i], c.tolerance) << c.levels << " levels, R" << i + 1;
    }
}

TEST_F(Walls, ShearJumpsByTheTiebackReactionsAndNotAtTheToe) {
    for (int levels : {2, 3, 4}) {
        SCOPED_TRACE(levels);
        auto w = Wall(levels);
        w->Calculate();
        const auto r = Reactions(*w);
        const tMultiSpan& s = w->Analysis();
        int index = s.UpperPointCount();
        for (int k = 1; k <= levels; ++k) {
            EXPECT_NEAR(w->GetShearPoint(index).Value - w->GetShearPoint(index - 1).Value, r[k - 1],
                        1e-12);
            EXPECT_EQ(w->GetMomentPoint(index).Value, w->GetMomentPoint(index - 1).Value);
            EXPECT_EQ(w->GetSlopePoint(index).Value, w->GetSlopePoint(index - 1).Value);
            index += k < levels ? s.SpanPointCount(k) : 0;
        }
        // The last value is the shear just above the toe: minus its reaction, up to the steps.
        const int last = w->GetPointCount() - 1;
        EXPECT_NEAR(w->GetShearPoint(last).Value, -r.back(), 1e-3);
        // The slope at tieback 1 is its rotation; the deflections at tiebacks 1 and 2 are opposite.
        const int m = s.UpperPointCount();
        EXPECT_DOUBLE_EQ(w->GetSlopePoint(m - 1).Value, s.Rotation(1));
        EXPECT_NEAR(w->GetDeflectionPoint(m - 1).Value,
                    -w->GetDeflectionPoint(m + s.SpanPointCount(1) - 1).Value, 1e-12);
    }
}

TEST_F(Walls, UnbondedLengthsTiebackForcesAndTestLoads) {
    tTieback_Level2 w2(true);
    w2.SetShapes(1, shapes.get());
    EXPECT_EQ(w2.GetUnbondedLength2(), 15.0);  // c = 6: the floor
    w2.SetGeomC(20);
    EXPECT_NEAR(w2.GetUnbondedLength2(), 16.547006, 1e-6);
    EXPECT_NEAR(w2.GetUnbondedLength1(), 0.5773503 * 25 + 5, 1e-12);  // b + c
    w2.SetUnitSystem(2);
    w2.SetGeomC(8);
    EXPECT_NEAR(w2.GetUnbondedLength2(), 6.1388024, 1e-7);
    w2.SetUnitSystem(0);
    EXPECT_EQ(w2.GetUnbondedLength2(), 0);

    tTieback_Level3 w3(true);
    EXPECT_EQ(w3.GetUnbondedLength2(), 15.0);  // c + d = 9
    w3.SetGeomC(10);
    w3.SetGeomD(20);
    EXPECT_NEAR(w3.GetUnbondedLength2(), 22.320509, 1e-6);

    tTieback_Level4 w4(true);
    EXPECT_EQ(w4.GetUnbondedLength4(), 15.0);
    EXPECT_EQ(w4.GetUnbondedLength1(), 15.0);  // 14 × 0.5773503 + 5 = 13.08 < 15

    auto w = Wall(4);
    auto* four = static_cast<tTieback_Level4*>(w.get());
    four->SetAngle2(0);
    w->Calculate();
    EXPECT_EQ(four->GetTiebackForce2(), std::fabs(four->GetReaction2()));
    EXPECT_DOUBLE_EQ(four->GetTestLoad3(), four->GetTiebackForce3() * 1.33);
    EXPECT_NEAR(four->GetTiebackForce1(), std::fabs(four->GetReaction1()) / std::cos(M_PI / 12),
                1e-12);
    // The input rules refuse 90° before a calculation; the getter itself still answers 0.
    four->SetAngle4(90);
    EXPECT_EQ(four->GetTiebackForce4(), 0);  // cos 90° is zero by SameValue
    EXPECT_EQ(four->GetTestLoad4(), 0);
}

TEST_F(Walls, SingularStiffnessLeavesOnlyTheNodalForces) {
    // EI so small that |det K| < 1e-16: no rotations, reactions = −nodal forces.
    for (int levels : {3, 4}) {
        auto w = Wall(levels);
        w->SetE(1e-9);
        w->Calculate();
        const tMultiSpan& s = w->Analysis();
        const auto r = Reactions(*w);
        for (int k = 1; k <= levels; ++k) EXPECT_EQ(s.Rotation(k), 0) << levels;
        for (size_t i = 0; i < r.size(); ++i)
            EXPECT_EQ(r[i], -s.NodalForces()[2 * i + 1]) << levels << " R" << i + 1;
    }
}

}  // namespace

namespace {

// The wall by index, whatever its level: what the window, the report, the project file and the
// tool use instead of the named getters of each level.
TEST(WallByIndex, MatchesTheNamedGettersAndSettersOfEachLevel) {
    auto shapes = MakeShapes();
    for (int levels = 1; levels <= 4; ++levels) {
        SCOPED_TRACE(levels);
        auto w = MakeDefaultWall(levels);
        w->SetShapes(1, shapes.get());
        EXPECT_EQ(w->TiebackCount(), levels);
        // Setters by index reach the named inputs: heights b..e and angles 1..4.
        for (int k = 1; k <= levels; ++k) {
            w->SetSpanHeight(k, 5 + k);
            w->SetTiebackAngle(k, 10 + k);
        }
        w->SetSpanHeight(levels + 1, 99);  // outside: ignored
        w->SetTiebackAngle(0, 99);
        EXPECT_EQ(w->GeomB(), 6);
        EXPECT_EQ(w->Angle1(), 11);
        if (auto* w2 = dynamic_cast<tTieback_Level2*>(w.get())) {
            EXPECT_EQ(w2->GeomC(), 7);
            EXPECT_EQ(w2->Angle2(), 12);
        }
        if (auto* w3 = dynamic_cast<tTieback_Level3*>(w.get())) {
            EXPECT_EQ(w3->GeomD(), 8);
            EXPECT_EQ(w3->Angle3(), 13);
        }
        if (auto* w4 = dynamic_cast<tTieback_Level4*>(w.get())) {
            EXPECT_EQ(w4->GeomE(), 9);
            EXPECT_EQ(w4->Angle4(), 14);
        }
        EXPECT_EQ(w->SpanHeight(levels + 1), 0);
        EXPECT_EQ(w->TiebackAngle(0), 0);
        w->SetPressureX(2, 10);
        w->Calculate();

        // Getters by index give what the named getters give.
        EXPECT_EQ(w->Reaction(1), w->GetReaction1());
        EXPECT_EQ(w->Reaction(2), w->GetReaction2());
        if (levels == 4) {
            EXPECT_EQ(w->Reaction(5), static_cast<tTieback_Level4&>(*w).GetReaction5());
        }
        EXPECT_NE(w->Reaction(levels + 1), 0);  // the pin at L
        EXPECT_EQ(w->Reaction(levels + 2), 0);
        EXPECT_EQ(w->Reaction(0), 0);
        EXPECT_EQ(w->TiebackForce(1), w->GetTiebackForce1());
        EXPECT_EQ(w->UnbondedLength(1), w->GetUnbondedLength1());
        EXPECT_EQ(w->TestLoad(1), w->GetTestLoad1());
        if (levels >= 3) {
            const auto& w3 = static_cast<tTieback_Level3&>(*w);
            EXPECT_EQ(w->TiebackForce(3), w3.GetTiebackForce3());
            EXPECT_EQ(w->UnbondedLength(3), w3.GetUnbondedLength3());
            EXPECT_EQ(w->TestLoad(3), w3.GetTestLoad3());
        }
        if (levels == 4) {
            const auto& w4 = static_cast<tTieback_Level4&>(*w);
            EXPECT_EQ(w->TiebackForce(4), w4.GetTiebackForce4());
            EXPECT_EQ(w->UnbondedLength(4), w4.GetUnbondedLength4());
        }
        EXPECT_EQ(w->TiebackForce(levels + 1), 0);
        EXPECT_EQ(w->UnbondedLength(levels + 1), 0);
        EXPECT_EQ(w->TestLoad(0), 0);
    }
}

// The diagram pass takes the depths and loads of the span table when a span starts on a depth
// that is a double, and finds the extremes as it goes: whatever the geometry and the arithmetic,
// every loading point must be the load at its depth and the extremes those of the diagrams held.
TEST(MultiSpanDiagrams, LoadsAtTheirDepthsAndExtremesOfTheDiagrams) {
    const auto shapes = MakeShapes();
    struct Case {
        const char* name;
        double divisor;  // of the whole-foot heights: 1 keeps every tieback on a double
    };
    const Case cases[] = {{"whole feet", 1}, {"thirds of a foot", 3}, {"sevenths", 7}};
    using Arithmetic = tTieback_Level1::Arithmetic;
    for (const Case& c : cases) {
        for (int levels = 2; levels <= 4; ++levels) {
            for (const Arithmetic arithmetic : {Arithmetic::Double, Arithmetic::Extended}) {
                SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(levels) + " levels, " +
                             (arithmetic == Arithmetic::Double ? "double" : "extended"));
                auto w = MakeDefaultWall(levels);
                w->SetShapes(1, shapes.get());
                w->SetGeomA(4 / c.divisor);
                for (int k = 1; k <= levels; ++k) w->SetSpanHeight(k, (3 + 2 * k) / c.divisor);
                // Pressure break points on tieback 2 and inside the lowest span.
                w->SetPressureX(1, (4 + 5) / c.divisor);
                w->SetPressureX(2, 0.9 * w->GetShoredHeight());
                w->SetPressureW(2, 4);
                ASSERT_FALSE(FindInputProblem(*w));
                w->Calculate(arithmetic);

                const LoadRule load(w->GetPressurePoints());
                DiagramPoints shear, moment, deflection;
                for (int i = 0; i < w->GetPointCount(); ++i) {
                    const DiagramPoint p = w->GetLoadingPoint(i);
                    const double expected = arithmetic == Arithmetic::Double
                                                ? load.At<double>(p.X)
                                                : static_cast<double>(load.At<long double>(p.X));
                    ASSERT_EQ(p.Value, expected) << "point " << i << " at " << p.X;
                    ASSERT_EQ(w->GetShearPoint(i).X, p.X) << "point " << i;
                    shear.push_back(w->GetShearPoint(i));
                    moment.push_back(w->GetMomentPoint(i));
                    deflection.push_back(w->GetDeflectionPoint(i));
                }
                const std::pair<DiagramPoint, DiagramPoint> extremes[] = {
                    {w->GetMaxShear(), ExtremeOf(shear)},
                    {w->GetMaxMoment(), ExtremeOf(moment)},
                    {w->GetMaxDeflection(), ExtremeOf(deflection)},
                };
                for (const auto& [got, expected] : extremes) {
                    EXPECT_EQ(got.X, expected.X);
                    EXPECT_EQ(got.Value, expected.Value);
                }
            }
        }
    }
}

}  // namespace
