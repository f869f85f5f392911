// Calculate keeps its running sums in double; the method states them in long double. On random
// walls of every tieback count, in both unit systems, every result and every diagram point of
// the double path must lie within 1e-12 of the extended one: relative to the value, or, for a
// value near zero, relative to the scale of what it belongs to (a diagram's largest magnitude,
// the total load for the reactions, the analysis length for depths).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "design_results.h"
#include "input_rules.h"
#include "test_shapes.h"

namespace {

constexpr double kTolerance = 1e-12;

// Random walls per tieback count and unit system: 1,000, or what the build (TESSALINE_RANDOM_WALLS)
// or the environment variable of that name says. The sanitizers' build runs a few dozen: each
// wall takes every path of the method, so a memory or undefined-behaviour fault shows on the
// first walls of varied sizes, while the comparison of the arithmetics wants many.
#ifndef TESSALINE_RANDOM_WALLS
#define TESSALINE_RANDOM_WALLS 1000
#endif
int WallsPerCase() {
    if (const char* n = std::getenv("TESSALINE_RANDOM_WALLS"); n && std::atoi(n) > 0)
        return std::atoi(n);
    return TESSALINE_RANDOM_WALLS;
}

// The largest deviation seen per quantity, over all walls: |fast − exact| / max(|exact|, scale).
struct Deviations {
    std::map<std::string, double> largest;
    int failures = 0;

    void Check(const std::string& what, double fast, double exact, double scale) {
        const double deviation =
            std::fabs(fast - exact) / std::max({std::fabs(exact), scale, 1e-300});
        double& worst = largest[what];
        worst = std::max(worst, deviation);
        if (!(deviation <= kTolerance) && failures++ < 20)
            ADD_FAILURE() << what << ": " << fast << " against " << exact << " (scale " << scale
                          << ")";
    }
};

// A random wall of `levels` tiebacks that the input rules accept.
std::unique_ptr<tTieback_Level1> RandomWall(int levels, uint8_t units, std::mt19937_64& rng,
                                            const tBeamShapes& shapes) {
    const bool si = units == kUnitsSI;
    const double length = si ? 0.3048 : 1;  // a foot in the unit system's lengths
    const double load = si ? 14.59 : 1;     // a kip/ft in its line loads
    std::uniform_real_distribution<double> unit(0, 1);
    for (;;) {
        auto w = MakeDefaultWall(levels);
        w->SetUnitSystem(units);
        w->SetShapes(units, &shapes);
        w->SetShapeIndex(0);
        w->SetE(si ? 200000 : 29000);
        w->SetFy(si ? 345 : 50);
        w->SetMaxDeflection(si ? 12.7 : 0.5);
        w->SetGeomA((0.5 + 9.5 * unit(rng)) * length);
        for (int k = 1; k <= levels; ++k) w->SetSpanHeight(k, (1 + 14 * unit(rng)) * length);
        for (int k = 1; k <= levels; ++k) w->SetTiebackAngle(k, -30 + 60 * unit(rng));
        const double L = w->GetTotalLength();
        double x1 = unit(rng) * L, x2 = unit(rng) * L;
        if (x1 > x2) std::swap(x1, x2);
        w->SetPressureX(0, 0);
        w->SetPressureX(1, x1);
        w->SetPressureX(2, x2);
        w->SetPressureX(3, L);
        for (int i = 0; i < 4; ++i) w->SetPressureW(i, (-1 + 11 * unit(rng)) * load);
        if (!FindInputProblem(*w)) return w;
    }
}

// Every number of the results model, named.
std::vector<std::pair<std::string, double>> Numbers(const DesignResults& r) {
    std::vector<std::pair<std::string, double>> n = {
        {"max shear", r.MaxShear.Value.Value},
        {"max shear at", r.MaxShear.At.Value},
        {"max moment", r.MaxMoment.Value.Value},
        {"max moment at", r.MaxMoment.At.Value},
        {"max deflection", r.MaxDeflection.Value.Value},
        {"max deflection at", r.MaxDeflection.At.Value},
        {"required Aw", r.RequiredAw.Value},
        {"required Zx", r.RequiredZx.Value},
        {"deflection ratio", r.DeflectionRatio},
        {"required embedment", r.RequiredEmbedment.Value},
        {"Tschebotarioff depth", r.TschebotarioffDepth.Value},
        {"Mn/Omega", r.MnOverOmega.Value},
        {"Pn/Omega", r.PnOverOmega.Value},
        {"combined utilisation", r.CombinedUtilization},
    };
    for (std::size_t k = 0; k < r.Tiebacks.size(); ++k)
        n.push_back({"unbonded length", r.Tiebacks[k].UnbondedLength.Value});
    return n;
}

using PointGetter = DiagramPoint (tTieback_Level1::*)(int) const;
struct Diagram {
    const char* name;
    PointGetter point;
};
constexpr Diagram kDiagrams[] = {
    {"loading", &tTieback_Level1::GetLoadingPoint},
    {"shear", &tTieback_Level1::GetShearPoint},
    {"moment", &tTieback_Level1::GetMomentPoint},
    {"slope", &tTieback_Level1::GetSlopePoint},
    {"deflection", &tTieback_Level1::GetDeflectionPoint},
};

double LargestMagnitude(const tTieback_Level1& w, PointGetter point) {
    double m = 0;
    for (int i = 0; i < w.GetPointCount(); ++i) m = std::max(m, std::fabs((w.*point)(i).Value));
    return m;
}

// An extreme found at another point is a near tie: its magnitude must equal the exact extreme's,
// and the exact diagram must hold its value at its depth, both within the tolerance.
void CheckExtreme(Deviations& d, const std::string& what, const tTieback_Level1& exact,
                  PointGetter point, DiagramPoint fast, DiagramPoint exactExtreme) {
    const double scale = LargestMagnitude(exact, point);
    if (fast.X == exactExtreme.X && std::signbit(fast.Value) == std::signbit(exactExtreme.Value)) {
        d.Check(what, fast.Value, exactExtreme.Value, scale);
        return;
    }
    d.Check(what + " (tie)", std::fabs(fast.Value), std::fabs(exactExtreme.Value), scale);
    double nearest = INFINITY;
    for (int i = 0; i < exact.GetPointCount(); ++i)
        if ((exact.*point)(i).X == fast.X)
            nearest = std::min(nearest, std::fabs((exact.*point)(i).Value - fast.Value));
    d.Check(what + " (tie)", nearest, 0, scale);
}

TEST(DoubleSums, WithinTheToleranceOfTheExtendedSumsOnRandomWalls) {
    std::mt19937_64 rng(20240611);
    Deviations d;
    for (const uint8_t units : {kUnitsUS, kUnitsSI}) {
        ShapeValues v;
        if (units == kUnitsSI) v = {5160, 356, 7.9, 12.7, 59.9, 575, 494, 4.16, 28.4, 208};
        const auto shapes = MakeShapes(v);
        for (int levels = 1; levels <= 4; ++levels) {
            SCOPED_TRACE(std::to_string(levels) + " levels, units " + std::to_string(units));
            for (int n = 0, walls = WallsPerCase(); n < walls; ++n) {
                const auto fast = RandomWall(levels, units, rng, *shapes);
                const auto exact = RandomWall(levels, units, rng, *shapes);
                // The same wall twice: the second generator call only advanced the stream.
                exact->SetGeomA(fast->GeomA());
                for (int k = 1; k <= levels; ++k) {
                    exact->SetSpanHeight(k, fast->SpanHeight(k));
                    exact->SetTiebackAngle(k, fast->TiebackAngle(k));
                }
                for (int i = 0; i < 4; ++i) {
                    exact->SetPressureX(i, fast->GetPressureX(i));
                    exact->SetPressureW(i, fast->GetPressureW(i));
                }
                ASSERT_FALSE(FindInputProblem(*exact));
                fast->Calculate();
                exact->Calculate(tTieback_Level1::Arithmetic::Extended);
                ASSERT_EQ(fast->GetPointCount(), exact->GetPointCount());

                const DesignResults rf = ResultsOf(*fast), re = ResultsOf(*exact);
                double load = 0;
                for (const Measure& r : re.Reactions) load += std::fabs(r.Value);
                for (std::size_t k = 0; k < re.Reactions.size(); ++k)
                    d.Check("reaction", rf.Reactions[k].Value, re.Reactions[k].Value, load);
                // A tieback's force and test load are its reaction along it: near zero they
                // are measured against the total load along the tieback.
                for (std::size_t k = 0; k < re.Tiebacks.size(); ++k) {
                    const double along =
                        load / std::cos(exact->TiebackAngle(static_cast<int>(k) + 1) * M_PI / 180);
                    d.Check("tieback force", rf.Tiebacks[k].Force.Value, re.Tiebacks[k].Force.Value,
                            along);
                    d.Check("tieback test load", rf.Tiebacks[k].TestLoad.Value,
                            re.Tiebacks[k].TestLoad.Value, 1.33 * along);
                }
                EXPECT_EQ(rf.ShearAdequate, re.ShearAdequate);
                EXPECT_EQ(rf.BendingAdequate, re.BendingAdequate);
                EXPECT_EQ(rf.DeflectionAdequate, re.DeflectionAdequate);
                const auto nf = Numbers(rf), ne = Numbers(re);
                for (std::size_t i = 0; i < ne.size(); ++i) {
                    if (ne[i].first.ends_with(" at") || ne[i].first.starts_with("max ")) continue;
                    d.Check(ne[i].first, nf[i].second, ne[i].second, 0);
                }
                CheckExtreme(d, "max shear", *exact, &tTieback_Level1::GetShearPoint,
                             fast->GetMaxShear(), exact->GetMaxShear());
                CheckExtreme(d, "max moment", *exact, &tTieback_Level1::GetMomentPoint,
                             fast->GetMaxMoment(), exact->GetMaxMoment());
                CheckExtreme(d, "max deflection", *exact, &tTieback_Level1::GetDeflectionPoint,
                             fast->GetMaxDeflection(), exact->GetMaxDeflection());

                const double L = exact->GetTotalLength();
                for (const Diagram& g : kDiagrams) {
                    const double scale = LargestMagnitude(*exact, g.point);
                    for (int i = 0; i < exact->GetPointCount(); ++i) {
                        const DiagramPoint pf = (fast.get()->*g.point)(i);
                        const DiagramPoint pe = (exact.get()->*g.point)(i);
                        d.Check(std::string(g.name) + " depth", pf.X, pe.X, L);
                        d.Check(std::string(g.name), pf.Value, pe.Value, scale);
                    }
                }
            }
        }
    }
    std::cout << "Largest deviations of the double sums (relative, or to the scale):\n";
    for (const auto& [what, worst] : d.largest) std::cout << "  " << what << ": " << worst << "\n";
}

}  // namespace
