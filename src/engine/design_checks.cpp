// Design checks of a wall: shear, bending and deflection of the section, the tieback and
// embedment rules of shoring practice, and the member checks for allowable strength design
// (lateral-torsional buckling with Ω = 1.67, flexural buckling of a compression member, and the
// interaction of both). Getters on demand; nothing here changes the object.

#include <algorithm>
#include <cmath>

#include "wall_analysis.h"

namespace {
constexpr long double kOmegaBending = 1.67L;
constexpr long double kTanThirty = 0.5773503L;  // unbonded length: the active wedge at 30°
}  // namespace

double tTieback_Level1::GetArea() const {
    return CurrentShape() ? ShapeCell(tBeamShape::kArea) : 0.0;
}
double tTieback_Level1::GetIy() const {
    return CurrentShape() ? ShapeCell(tBeamShape::kIy) : 0.0;
}
double tTieback_Level1::GetRy() const {
    return CurrentShape() ? ShapeCell(tBeamShape::kRy) : 0.0;
}
double tTieback_Level1::GetJ() const {
    return CurrentShape() ? ShapeCell(tBeamShape::kJ) : 0.0;
}

double tTieback_Level1::GetHo() const {
    const tBeamShape* shape = CurrentShape();
    return shape ? shape->GetHo() : 0.0;
}

// Shear strength 0.6·fy·Aw with Ω = 1.5 (US in², SI mm²).
double tTieback_Level1::GetRequiredAw() const {
    if (SameValue(0, fy_)) return 0.0;
    const long double V = std::fabs(GetMaxShear().Value);
    if (unitSystem_ == kUnitsUS) return static_cast<double>(V / fy_ / 0.6L * 1.5L);
    if (unitSystem_ == kUnitsSI) return static_cast<double>(V * 1000 / fy_ / 0.6L * 1.5L);
    return 0.0;
}

bool tTieback_Level1::IsShearAdequate() const {
    const tBeamShape* shape = CurrentShape();
    return shape && GetRequiredAw() < shape->GetWebArea();
}

// Plastic moment Zx·fy with Ω = 1.67 (US in³ from kip-ft, SI cm³ from kN-m).
double tTieback_Level1::GetRequiredZx() const {
    if (SameValue(0, fy_)) return 0.0;
    const long double M = std::fabs(GetMaxMoment().Value);
    if (unitSystem_ == kUnitsUS) return static_cast<double>(M * 12 / fy_ * kOmegaBending);
    if (unitSystem_ == kUnitsSI) return static_cast<double>(M * 1000 / fy_ * kOmegaBending);
    return 0.0;
}

bool tTieback_Level1::IsBendingAdequate() const {
    if (!CurrentShape()) return false;
    return ShapeCell(tBeamShape::kZx) > GetRequiredZx();
}

double tTieback_Level1::GetDeflectionRatio() const {
    if (!(maxDeflection_ > 0)) return 0.0;
    return static_cast<double>(std::fabs(static_cast<long double>(GetMaxDeflection().Value)) /
                               maxDeflection_);
}

bool tTieback_Level1::IsDeflectionAdequate() const {
    return GetDeflectionRatio() <= 1;
}

double tTieback_Level1::ForceAlong(double reaction, double angleDegrees) {
    const long double c = std::cos(angleDegrees / 360.0L * 2 * kPi);
    if (SameValue(0, static_cast<double>(c))) return 0.0;
    return static_cast<double>(std::fabs(reaction / c));
}

double tTieback_Level1::TiebackForce(int k) const {
    return k >= 1 && k <= TiebackCount() ? ForceAlong(Reaction(k), TiebackAngle(k)) : 0.0;
}
double tTieback_Level1::TestLoad(int k) const {
    return k >= 1 && k <= TiebackCount() ? static_cast<double>(TiebackForce(k) * 1.33L) : 0.0;
}

double tTieback_Level1::GetTiebackForce1() const {
    return ForceAlong(GetReaction1(), angle1_);
}
double tTieback_Level1::GetTestLoad1() const {
    return static_cast<double>(GetTiebackForce1() * 1.33L);
}

double tTieback_Level1::UnbondedLengthFor(double below) const {
    if (unitSystem_ == kUnitsUS)
        return static_cast<double>(std::max(kTanThirty * below + 5.0L, 15.0L));
    if (unitSystem_ == kUnitsSI)
        return static_cast<double>(std::max(kTanThirty * below + 1.52L, 4.6L));
    return 0.0;
}

double tTieback_Level1::GetUnbondedLength1() const {
    return UnbondedLengthFor(geomB_);
}

double tTieback_Level1::GetRequiredEmbedment() const {
    return static_cast<double>(GetShoredHeight() * 0.61L);
}
double tTieback_Level1::GetTschebotarioffDepth() const {
    return static_cast<double>(GetShoredHeight() * 0.53L);
}

// --- lateral-torsional buckling ----------------------------------------------------------------

double tTieback_Level1::GetRts() const {
    if (!CurrentShape()) return 0.0;
    return AbsorbErrors([&]() -> long double {
        const long double Iy = ShapeCell(tBeamShape::kIy), Sx = ShapeCell(tBeamShape::kSx);
        const long double ho = GetHo();
        if (unitSystem_ == kUnitsUS) return std::sqrt(Div(Iy * ho / 2, Sx));
        // 10⁶ mm⁴ over 10³ mm³ needs 1000 to give mm².
        if (unitSystem_ == kUnitsSI) return std::sqrt(Div(Iy * 1000 * ho / 2, Sx));
        return 0;
    });
}

double tTieback_Level1::GetLp() const {
    return AbsorbErrors([&]() -> long double {
        const long double ry = ShapeCell(tBeamShape::kRy);
        const long double root = std::sqrt(Div(e_, fy_));
        if (unitSystem_ == kUnitsUS) return 1.76L * ry * root;         // in
        if (unitSystem_ == kUnitsSI) return 1.76L * ry / 1000 * root;  // m
        return 0;
    });
}

double tTieback_Level1::GetLr() const {
    if (!CurrentShape()) return 0.0;
    return AbsorbErrors([&]() -> long double {
        const long double Sx = ShapeCell(tBeamShape::kSx), J = ShapeCell(tBeamShape::kJ);
        const long double ho = GetHo(), E = e_, fy = fy_;
        long double rts = GetRts();
        if (unitSystem_ == kUnitsSI)
            rts /= 1000;
        else if (unitSystem_ != kUnitsUS)
            return 0;
        const long double X = Div(Div(0.7L * fy * Sx * ho, E), J);
        return Div(1.95L * rts * E, 0.7L * fy) * std::sqrt(Div(Div(J, Sx), ho)) *
               std::sqrt(1 + std::sqrt(1 + 6.76L * X * X));
    });
}

double tTieback_Level1::GetFcrLTB() const {
    if (!CurrentShape()) return 0.0;
    return AbsorbErrors([&]() -> long double {
        const long double Sx = ShapeCell(tBeamShape::kSx), J = ShapeCell(tBeamShape::kJ);
        const long double ho = GetHo(), rts = GetRts();
        long double lambda;
        if (unitSystem_ == kUnitsUS)
            lambda = Div(lb_, rts);
        else if (unitSystem_ == kUnitsSI)
            lambda = Div(lb_ * 1000.0L, rts);
        else
            return 0;
        return Div(kPi * kPi * cb_ * e_, lambda * lambda) *
               std::sqrt(1 + 0.078L * Div(Div(J, Sx), ho) * lambda * lambda);
    });
}

// Mn never exceeds the plastic moment Mp = fy·Zx: a Cb above 1 lifts the inelastic line and the
// elastic stress, and without the cap Lb = Lp would jump from Mp to Cb·Mp. The cap is the first
// range's own value, so a capped strength equals the plastic one to the last digit.
double tTieback_Level1::GetMnOverOmega() const {
    if (!CurrentShape()) return 0.0;
    return AbsorbErrors([&]() -> long double {
        const long double Zx = ShapeCell(tBeamShape::kZx), Sx = ShapeCell(tBeamShape::kSx);
        const long double Lp = GetLp(), Lr = GetLr(), Lb = lb_, fy = fy_;
        const bool us = unitSystem_ == kUnitsUS;
        if (!us && unitSystem_ != kUnitsSI) return 0;
        const long double MpOverOmega =
            us ? Zx * fy / 12 / kOmegaBending : Zx / 1000 * fy / kOmegaBending;
        if (Lp > Lb) return MpOverOmega;  // plastic moment
        long double MnOverOmega;
        if (Lr > Lb) {  // inelastic buckling: linear between Mp and 0.7·fy·Sx
            if (us)
                MnOverOmega = (Zx * fy - Div((Lb - Lp) * (Zx * fy - 0.7L * fy * Sx), Lr - Lp)) *
                              cb_ / kOmegaBending / 12;
            else
                MnOverOmega = (Zx / 1000 * fy -
                               Div((Lb - Lp) * (Zx / 1000 * fy - 0.7L * fy * Sx / 1000), Lr - Lp)) *
                              cb_ / kOmegaBending;
        } else {
            const long double Fcr = GetFcrLTB();  // elastic buckling
            MnOverOmega = us ? Fcr * Sx / 12 / kOmegaBending : Fcr * Sx / 1000 / kOmegaBending;
        }
        return std::min(MnOverOmega, MpOverOmega);
    });
}

// --- axially-loaded member ---------------------------------------------------------------------

double tTieback_Level1::GetKLr() const {
    return AbsorbErrors([&]() -> long double {
        const long double ry = ShapeCell(tBeamShape::kRy);
        if (unitSystem_ == kUnitsUS)
            return Div(k_ * static_cast<long double>(unbracedLength_) * 12, ry);
        if (unitSystem_ == kUnitsSI)
            return Div(k_ * static_cast<long double>(unbracedLength_) * 1000, ry);
        return 0;
    });
}

double tTieback_Level1::GetFe() const {
    return AbsorbErrors([&]() -> long double {
        const long double klr = GetKLr();
        return Div(kPi * kPi * e_, klr * klr);
    });
}

double tTieback_Level1::GetFcrAxial() const {
    return AbsorbErrors([&]() -> long double {
        const long double klr = GetKLr(), Fe = GetFe(), fy = fy_;
        if (4.71L * std::sqrt(Div(e_, fy)) >= klr) return std::pow(0.658L, Div(fy, Fe)) * fy;
        return 0.877L * Fe;
    });
}

double tTieback_Level1::GetPnOverOmega() const {
    if (!CurrentShape()) return 0.0;
    return AbsorbErrors([&]() -> long double {
        const long double A = ShapeCell(tBeamShape::kArea), Fcr = GetFcrAxial();
        if (unitSystem_ == kUnitsUS) return Fcr * A / 1.67L;
        if (unitSystem_ == kUnitsSI) return Fcr * A / 1670;  // N to kN and Ω in one divisor
        return 0;
    });
}

double tTieback_Level1::GetCombinedUtilization() const {
    return AbsorbErrors([&]() -> long double {
        const long double Zx = ShapeCell(tBeamShape::kZx), fy = fy_, P = axialLoad_;
        const long double Pc = GetPnOverOmega();
        const long double r = Div(P, Pc);
        long double MpOverOmega;
        if (unitSystem_ == kUnitsUS)
            MpOverOmega = Zx * fy / 12 / kOmegaBending;
        else if (unitSystem_ == kUnitsSI)
            MpOverOmega = Zx * fy / 1000 / kOmegaBending;
        else
            return 0;
        const long double Mc = std::min<long double>(GetMnOverOmega(), MpOverOmega);
        const long double M = std::fabs(GetMaxMoment().Value);
        if (r < 0.2L) return Div(M, Mc) + Div(P / 2, Pc);
        return 8.0L / 9.0L * Div(M, Mc) + Div(P, Pc);
    });
}
