#include "design_results.h"

#include "calculation.h"

DesignResults CollectResults(const tTieback_Level1& m) {
    DesignResults r;
    r.Levels = m.TiebackCount();
    r.UnitSystem = m.UnitSystem();
    if (const tBeamShape* shape = m.CurrentShape())
        r.Shape = VariantToText(shape->GetColumn(tBeamShape::kDesignation), '.');
    r.PointCount = m.GetPointCount();

    const int tiebacks = m.TiebackCount();
    for (int i = 1; i <= tiebacks + 1; ++i) r.Reactions.push_back(m.Reaction(i));

    r.MaxShear = m.GetMaxShear();
    r.MaxMoment = m.GetMaxMoment();
    r.MaxDeflection = m.GetMaxDeflection();

    r.RequiredAw = m.GetRequiredAw();
    r.ShearAdequate = m.IsShearAdequate();
    r.RequiredZx = m.GetRequiredZx();
    r.BendingAdequate = m.IsBendingAdequate();
    r.DeflectionRatio = m.GetDeflectionRatio();
    r.DeflectionAdequate = m.IsDeflectionAdequate();

    for (int i = 1; i <= tiebacks; ++i) {
        r.Tiebacks.push_back({m.TiebackForce(i), m.UnbondedLength(i), m.TestLoad(i)});
    }

    r.RequiredEmbedment = m.GetRequiredEmbedment();
    r.TschebotarioffDepth = m.GetTschebotarioffDepth();

    r.Lb = m.Lb();
    r.Cb = m.Cb();
    r.Ry = m.GetRy();
    r.Iy = m.GetIy();
    r.Ho = m.GetHo();
    r.J = m.GetJ();
    r.Rts = m.GetRts();
    r.Lp = m.GetLp();
    r.Lr = m.GetLr();
    r.FcrLTB = m.GetFcrLTB();
    r.MnOverOmega = m.GetMnOverOmega();

    r.P = m.AxialLoad();
    r.L = m.UnbracedLength();
    r.K = m.K();
    r.Area = m.GetArea();
    r.KLr = m.GetKLr();
    r.Fe = m.GetFe();
    r.FcrAxial = m.GetFcrAxial();
    r.PnOverOmega = m.GetPnOverOmega();

    r.CombinedUtilization = m.GetCombinedUtilization();
    return r;
}

DesignDiagrams CollectDiagrams(const tTieback_Level1& m) {
    DesignDiagrams d;
    const int n = m.GetPointCount();
    for (int i = 0; i < n; ++i) {
        d.Loading.push_back(m.GetLoadingPoint(i));
        d.Shear.push_back(m.GetShearPoint(i));
        d.Moment.push_back(m.GetMomentPoint(i));
        d.Slope.push_back(m.GetSlopePoint(i));
        d.Deflection.push_back(m.GetDeflectionPoint(i));
    }
    return d;
}

namespace {

// clang-format off
constexpr ResultUnits kUS{
    " kip at ", " ft", " kip-ft at ", " ft", " in at ", " ft",
    "kips", "in2", "in3", "ft", "in", "in", "in4", "in", "in4", "in", "in", "in", "ksi", "kip-ft", "in2",
    "distance, x (ft)", "loading, w (kip/ft)", "shear, V (kip)", "moment, M (kip-ft)",
    "slope (radians)", "deflection (in)"};
constexpr ResultUnits kSI{
    " kN at ", " m", " kN-m at ", " m", " mm at ", " m",
    "kN", "mm2", "cm3", "m", "m", "mm", "mm2*m2", "mm", "mm3*m", "mm", "m", "m", "MPa", "kN-m", "mm2",
    "distance, x (m)", "loading, w (kN/m)", "shear, V (kN)", "moment, M (kN-m)",
    "slope (radians)", "deflection (mm)"};
// clang-format on

}  // namespace

const ResultUnits& UnitsFor(uint8_t unitSystem) {
    // The captions follow the selector, which only flag 2 moves to SI; the extreme texts take
    // the US column for flag 1 and the SI column for everything else.
    static const ResultUnits kOther = [] {
        ResultUnits u = kUS;
        u.ShearValue = kSI.ShearValue;
        u.ShearAt = kSI.ShearAt;
        u.MomentValue = kSI.MomentValue;
        u.MomentAt = kSI.MomentAt;
        u.DeflectionValue = kSI.DeflectionValue;
        u.DeflectionAt = kSI.DeflectionAt;
        return u;
    }();
    if (unitSystem == kUnitsUS) return kUS;
    if (unitSystem == kUnitsSI) return kSI;
    return kOther;
}
