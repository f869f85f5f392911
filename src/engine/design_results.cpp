#include "design_results.h"

#include <charconv>

DesignResults ResultsOf(const tTieback_Level1& m) {
    DesignResults r;
    r.Levels = m.TiebackCount();
    r.UnitSystem = m.UnitSystem();
    if (const tBeamShape* shape = m.CurrentShape())
        r.Shape = VariantToText(shape->GetColumn(tBeamShape::kDesignation), '.');
    r.PointCount = m.GetPointCount();

    for (int i = 1; i <= r.Levels + 1; ++i) r.Reactions.push_back({m.Reaction(i)});

    auto extreme = [](Extreme& e, DiagramPoint p) {
        e.Value.Value = p.Value;
        e.At.Value = p.X;
    };
    extreme(r.MaxShear, m.GetMaxShear());
    extreme(r.MaxMoment, m.GetMaxMoment());
    extreme(r.MaxDeflection, m.GetMaxDeflection());

    r.RequiredAw.Value = m.GetRequiredAw();
    r.ShearAdequate = m.IsShearAdequate();
    r.RequiredZx.Value = m.GetRequiredZx();
    r.BendingAdequate = m.IsBendingAdequate();
    r.DeflectionRatio = m.GetDeflectionRatio();
    r.DeflectionAdequate = m.IsDeflectionAdequate();

    for (int i = 1; i <= r.Levels; ++i) {
        TiebackResult t;
        t.Force.Value = m.TiebackForce(i);
        t.UnbondedLength.Value = m.UnbondedLength(i);
        t.TestLoad.Value = m.TestLoad(i);
        r.Tiebacks.push_back(t);
    }

    r.RequiredEmbedment.Value = m.GetRequiredEmbedment();
    r.TschebotarioffDepth.Value = m.GetTschebotarioffDepth();

    r.Lb.Value = m.Lb();
    r.Cb.Value = m.Cb();
    r.Ry.Value = m.GetRy();
    r.Iy.Value = m.GetIy();
    r.Ho.Value = m.GetHo();
    r.J.Value = m.GetJ();
    r.Rts.Value = m.GetRts();
    r.Lp.Value = m.GetLp();
    r.Lr.Value = m.GetLr();
    r.FcrLTB.Value = m.GetFcrLTB();
    r.MnOverOmega.Value = m.GetMnOverOmega();

    r.P.Value = m.AxialLoad();
    r.L.Value = m.UnbracedLength();
    r.K.Value = m.K();
    r.Area.Value = m.GetArea();
    r.KLr.Value = m.GetKLr();
    r.Fe.Value = m.GetFe();
    r.FcrAxial.Value = m.GetFcrAxial();
    r.PnOverOmega.Value = m.GetPnOverOmega();

    r.CombinedUtilization = m.GetCombinedUtilization();
    return r;
}

namespace {

struct DiagramText {
    const char* name;  // the axis caption without its unit
    Quantity kind;
};
// Indexed by DiagramId.
constexpr DiagramText kDiagramTexts[] = {
    {"loading, w", Quantity::LineLoad},   {"shear, V", Quantity::DiagramForce},
    {"moment, M", Quantity::Moment},      {"slope", Quantity::Slope},
    {"deflection", Quantity::Deflection},
};

}  // namespace

std::string DiagramCaption(DiagramId id, uint8_t unitSystem) {
    const DiagramText& t = kDiagramTexts[static_cast<int>(id)];
    return AxisCaption(t.name, t.kind, unitSystem);
}

std::string DepthCaption(uint8_t unitSystem) {
    return AxisCaption("distance, x", Quantity::Length, unitSystem);
}

std::string DiagramsCsv(const DesignDiagrams& d, uint8_t units) {
    const auto unit = [units](Quantity q) { return std::string(UnitText(q, units)); };
    std::string text = "depth (" + unit(Quantity::Length) + "),load (" + unit(d.Loading.Kind) +
                       "),shear (" + unit(d.Shear.Kind) + "),moment (" + unit(d.Moment.Kind) +
                       "),slope (" + unit(d.Slope.Kind) + "),deflection (" +
                       unit(d.Deflection.Kind) + ")\n";
    const auto number = [&text](double v) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        text.append(buffer, end);
    };
    const DesignDiagram* const columns[] = {&d.Loading, &d.Shear, &d.Moment, &d.Slope,
                                            &d.Deflection};
    // Every diagram is sampled at the same depths.
    for (std::size_t i = 0; i < d.Loading.Points.size(); ++i) {
        number(d.Loading.Points[i].X);
        for (const DesignDiagram* c : columns) {
            text += ',';
            if (i < c->Points.size()) number(c->Points[i].Value);
        }
        text += '\n';
    }
    return text;
}

DesignDiagrams DiagramsOf(const tTieback_Level1& m) {
    DesignDiagrams d;
    const int n = m.GetPointCount();
    for (DesignDiagram* diagram : {&d.Loading, &d.Shear, &d.Moment, &d.Slope, &d.Deflection})
        diagram->Points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        d.Loading.Points.push_back(m.GetLoadingPoint(i));
        d.Shear.Points.push_back(m.GetShearPoint(i));
        d.Moment.Points.push_back(m.GetMomentPoint(i));
        d.Slope.Points.push_back(m.GetSlopePoint(i));
        d.Deflection.Points.push_back(m.GetDeflectionPoint(i));
    }
    return d;
}
