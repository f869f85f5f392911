// Design checks on the worked example of a small W-like section (US: E = 29000 ksi, fy = 50 ksi,
// A = 8 in², d = 14 in, tf = 0.5 in, Zx = 35 in³, Sx = 30 in³, Iy = 10 in⁴, ry = 1.2 in,
// J = 0.5 in⁴), with the analysis extremes fixed by the test.

#include <gtest/gtest.h>

#include "calculation.h"
#include "test_shapes.h"

namespace {

// The extremes and the reaction that the design getters read are virtual: fix them here.
class FixedResults : public tTieback_Level1 {
  public:
    FixedResults() : tTieback_Level1(true) {}
    double V = 20, M = 40, Delta = 0.25, R1 = -10.89;
    DiagramPoint GetMaxShear() const override { return {1, V}; }
    DiagramPoint GetMaxMoment() const override { return {2, M}; }
    DiagramPoint GetMaxDeflection() const override { return {3, Delta}; }
    double GetReaction1() const override { return R1; }
};

struct DesignFixture : ::testing::Test {
    std::unique_ptr<tBeamShapes> shapes = MakeShapes();
    FixedResults wall;
    void SetUp() override {
        wall.SetShapes(1, shapes.get());
        wall.SetShapes(2, shapes.get());
    }
};

TEST_F(DesignFixture, LateralTorsionalBuckling) {
    EXPECT_DOUBLE_EQ(wall.GetHo(), 13.5);
    EXPECT_NEAR(wall.GetRts(), 1.5, 1e-12);
    EXPECT_NEAR(wall.GetLp(), 50.8637, 1e-4);
    EXPECT_NEAR(wall.GetLr(), 164.4929, 1e-4);
    struct Case {
        double Lb, MnOverOmega;
    };
    // Lb below Lp: plastic; between Lp and Lr: inelastic; above Lr: elastic buckling.
    for (Case c : {Case{3, 87.3253}, Case{100, 72.2206}, Case{400, 16.8794}}) {
        wall.SetLb(c.Lb);
        EXPECT_NEAR(wall.GetMnOverOmega(), c.MnOverOmega, 1e-4) << c.Lb;
    }
    EXPECT_NEAR(wall.GetFcrLTB(), 11.2754, 1e-4);
}

TEST_F(DesignFixture, BranchBoundariesOfTheFlexuralStrength) {
    // Lb = Lp falls into the inelastic branch, which gives the plastic value there.
    wall.SetLb(wall.GetLp());
    EXPECT_NEAR(wall.GetMnOverOmega(), 87.3253, 1e-4);
    // Lb = Lr falls into the elastic branch.
    wall.SetLb(wall.GetLr());
    const double elastic = wall.GetFcrLTB() * 30 / 12 / 1.67;
    EXPECT_NEAR(wall.GetMnOverOmega(), elastic, 1e-9);
}

TEST_F(DesignFixture, AxiallyLoadedMember) {
    EXPECT_NEAR(wall.GetKLr(), 40, 1e-12);
    EXPECT_NEAR(wall.GetFe(), 178.8866, 1e-4);
    EXPECT_NEAR(wall.GetFcrAxial(), 44.4798, 1e-4);
    EXPECT_NEAR(wall.GetPnOverOmega(), 213.0769, 1e-4);
    wall.SetUnbracedLength(30);  // KL/r = 240 > 4.71·sqrt(E/fy) = 113.43: elastic buckling
    EXPECT_NEAR(wall.GetFe(), 4.96907, 1e-5);
    EXPECT_NEAR(wall.GetFcrAxial(), 4.35788, 1e-5);
}

TEST_F(DesignFixture, CombinedCheck) {
    // P / Pc = 0.14079 < 0.2: |M| / Mc + P / (2 Pc)
    EXPECT_NEAR(wall.GetCombinedUtilization(), 0.52845, 1e-5);
    wall.SetAxialLoad(100);  // r ≥ 0.2: 8/9 |M| / Mc + P / Pc
    EXPECT_NEAR(wall.GetCombinedUtilization(), 8.0 / 9 * 40 / 87.3253 + 100 / 213.0769, 1e-5);
}

TEST_F(DesignFixture, SectionRequirementsAndTiebacks) {
    EXPECT_NEAR(wall.GetRequiredAw(), 1.0, 1e-12);
    EXPECT_NEAR(wall.GetRequiredZx(), 16.032, 1e-12);
    EXPECT_TRUE(wall.IsShearAdequate());    // 1.0 < 14 × 0.3
    EXPECT_TRUE(wall.IsBendingAdequate());  // 35 > 16.032
    EXPECT_NEAR(wall.GetDeflectionRatio(), 0.5, 1e-15);
    EXPECT_TRUE(wall.IsDeflectionAdequate());
    EXPECT_NEAR(wall.GetTiebackForce1(), 11.2742, 1e-4);
    EXPECT_NEAR(wall.GetTestLoad1(), 14.9946, 1e-4);
    EXPECT_NEAR(wall.GetRequiredEmbedment(), 9.15, 1e-12);
    EXPECT_NEAR(wall.GetTschebotarioffDepth(), 7.95, 1e-12);
    wall.SetAngle1(90);  // the cosine is zero by SameValue
    EXPECT_EQ(wall.GetTiebackForce1(), 0);
    EXPECT_EQ(wall.GetTestLoad1(), 0);
    wall.SetMaxDeflection(0);
    EXPECT_EQ(wall.GetDeflectionRatio(), 0);
    EXPECT_TRUE(wall.IsDeflectionAdequate());
    wall.SetMaxDeflection(0.2);
    EXPECT_FALSE(wall.IsDeflectionAdequate());
}

TEST_F(DesignFixture, UnbondedLength) {
    struct Case {
        uint8_t units;
        double b, expected;
    };
    const Case cases[] = {
        {1, 11, 15}, {1, 20, 16.547006}, {2, 3, 4.6}, {2, 6, 4.9841018}, {0, 20, 0},
    };
    for (const Case& c : cases) {
        wall.SetUnitSystem(c.units);
        wall.SetGeomB(c.b);
        EXPECT_NEAR(wall.GetUnbondedLength1(), c.expected, 1e-7) << int(c.units) << " " << c.b;
    }
}

TEST_F(DesignFixture, NoShapeGivesZeros) {
    wall.SetShapeIndex(-1);
    for (double v : {wall.GetArea(), wall.GetIy(), wall.GetRy(), wall.GetJ(), wall.GetHo(),
                     wall.GetRts(), wall.GetLp(), wall.GetLr(), wall.GetFcrLTB(),
                     wall.GetMnOverOmega(), wall.GetKLr(), wall.GetFe(), wall.GetFcrAxial(),
                     wall.GetPnOverOmega(), wall.GetCombinedUtilization(), wall.GetEI()})
        EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(wall.IsShearAdequate());
    EXPECT_FALSE(wall.IsBendingAdequate());
}

TEST_F(DesignFixture, UnknownUnitSystemGivesZeros) {
    wall.SetUnitSystem(0);
    for (double v : {wall.GetUnbondedLength1(), wall.GetRequiredAw(), wall.GetRequiredZx(),
                     wall.GetLp(), wall.GetKLr(), wall.GetCombinedUtilization()})
        EXPECT_EQ(v, 0.0);
}

TEST_F(DesignFixture, ErrorsAreAbsorbedWhereTheGettersSaySo) {
    wall.SetFy(0);
    EXPECT_EQ(wall.GetRequiredAw(), 0);
    EXPECT_EQ(wall.GetRequiredZx(), 0);
    EXPECT_EQ(wall.GetLp(), 0);
    EXPECT_EQ(wall.GetLr(), 0);
    // Lp and Lr read 0, so the elastic branch answers, which does not depend on fy; the
    // combined check caps it at Mp/Ω = 0 and its division absorbs the error.
    EXPECT_NEAR(wall.GetMnOverOmega(), wall.GetFcrLTB() * 30 / 12 / 1.67, 1e-9);
    EXPECT_EQ(wall.GetCombinedUtilization(), 0);
    wall.SetFy(50);
    wall.SetK(0);  // KL/r = 0
    EXPECT_EQ(wall.GetFe(), 0);
    EXPECT_EQ(wall.GetFcrAxial(), 0);
}

TEST(DesignCells, UnreadableCellsReachTheDisplayGettersOnly) {
    auto shapes = std::make_unique<tBeamShapes>();
    std::vector<Variant> row(49, std::string("n/a"));
    row[0] = std::string("BAD");
    shapes->AddRow(row.data(), 48, '.');
    tTieback_Level1 w(true);
    w.SetShapes(1, shapes.get());
    EXPECT_THROW(w.GetArea(), ConversionError);
    EXPECT_THROW(w.GetIy(), ConversionError);
    EXPECT_THROW(w.GetRy(), ConversionError);
    EXPECT_THROW(w.GetJ(), ConversionError);
    EXPECT_THROW(w.IsBendingAdequate(), ConversionError);
    EXPECT_EQ(w.GetRts(), 0);
    EXPECT_EQ(w.GetHo(), 0);
    EXPECT_EQ(w.GetEI(), 0);
    EXPECT_EQ(w.GetPnOverOmega(), 0);
}

TEST(DesignEI, UnitsOfTheBendingStiffness) {
    auto shapes = MakeShapes();  // Ix = 144
    tTieback_Level1 w(true);
    w.SetShapes(1, shapes.get());
    w.SetShapes(2, shapes.get());
    EXPECT_DOUBLE_EQ(w.GetEI(), 29000);  // 144 in⁴ × 29000 ksi / 144 = kip·ft²
    w.SetUnitSystem(2);
    EXPECT_DOUBLE_EQ(w.GetEI(), 4176);  // 144 × 10⁶ mm⁴ × 29000 MPa / 1000 = kN·m²
}

}  // namespace
