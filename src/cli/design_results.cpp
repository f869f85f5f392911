#include "design_results.h"

#include "calculation4.h"
#include "project_model.h"

DesignResults CollectResults(const tTieback_Level1& m) {
    const auto* m2 = dynamic_cast<const tTieback_Level2*>(&m);
    const auto* m3 = dynamic_cast<const tTieback_Level3*>(&m);
    const auto* m4 = dynamic_cast<const tTieback_Level4*>(&m);
    DesignResults r;
    r.Levels = CountIndexOf(m) + 1;
    r.UnitSystem = m.UnitSystem();
    if (const tBeamShape* shape = m.CurrentShape())
        r.Shape = VariantToText(shape->GetColumn(tBeamShape::kDesignation), '.');
    r.PointCount = m.GetPointCount();

    r.Reactions = {m.GetReaction1(), m.GetReaction2()};
    if (m2) r.Reactions.push_back(m2->GetReaction3());
    if (m3) r.Reactions.push_back(m3->GetReaction4());
    if (m4) r.Reactions.push_back(m4->GetReaction5());

    r.MaxShear = m.GetMaxShear();
    r.MaxMoment = m.GetMaxMoment();
    r.MaxDeflection = m.GetMaxDeflection();

    r.RequiredAw = m.GetRequiredAw();
    r.ShearAdequate = m.IsShearAdequate();
    r.RequiredZx = m.GetRequiredZx();
    r.BendingAdequate = m.IsBendingAdequate();
    r.DeflectionRatio = m.GetDeflectionRatio();
    r.DeflectionAdequate = m.IsDeflectionAdequate();

    r.Tiebacks.push_back({m.GetTiebackForce1(), m.GetUnbondedLength1(), m.GetTestLoad1()});
    if (m2)
        r.Tiebacks.push_back(
            {m2->GetTiebackForce2(), m2->GetUnbondedLength2(), m2->GetTestLoad2()});
    if (m3)
        r.Tiebacks.push_back(
            {m3->GetTiebackForce3(), m3->GetUnbondedLength3(), m3->GetTestLoad3()});
    if (m4)
        r.Tiebacks.push_back(
            {m4->GetTiebackForce4(), m4->GetUnbondedLength4(), m4->GetTestLoad4()});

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
