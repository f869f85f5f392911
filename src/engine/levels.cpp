#include "levels.h"

tTieback_Level2::tTieback_Level2(bool FillDefaults) : tTieback_Level2(FillDefaults, 2) {}

tTieback_Level2::tTieback_Level2(bool FillDefaults, int tiebacks)
    : tTieback_Level1(FillDefaults), analysis_(tiebacks) {
    FillLevel2Defaults(FillDefaults);
}

void tTieback_Level2::FillLevel2Defaults(bool FillDefaults) {
    SetGeomC(0);
    angle2_ = 0;
    if (!FillDefaults) return;
    SetGeomA(4.0);
    SetGeomB(5.0);
    SetGeomC(6.0);
    angle2_ = 15.0;
}

void tTieback_Level2::SetGeomC(double c) {
    geomC_ = c;
    MovePressureEnd();
    MarkDirty();
}

void tTieback_Level2::SetAngle2(double degrees) {
    angle2_ = degrees;
    MarkDirty();
}

double tTieback_Level2::GetShoredHeight() const {
    return static_cast<double>(static_cast<long double>(GeomA()) + GeomB() + geomC_);
}

SpanGeometry tTieback_Level2::Geometry() const {
    SpanGeometry g;
    g.tiebacks = 2;
    g.a = GeomA();
    g.spans = {GeomB(), 0, 0};
    g.toBottom = geomC_;
    g.L = GetTotalLength();
    return g;
}

DiagramSampling tTieback_Level2::Sampling() const {
    return analysis_.Sampling(Geometry());
}

int tTieback_Level2::GetPointCount() const {
    return analysis_.PointCount();
}
double tTieback_Level2::GetReaction1() const {
    return analysis_.Reaction(1);
}
double tTieback_Level2::GetReaction2() const {
    return analysis_.Reaction(2);
}
double tTieback_Level2::GetReaction3() const {
    return analysis_.Reaction(3);
}

double tTieback_Level2::GetUnbondedLength1() const {
    return UnbondedLengthFor(static_cast<double>(static_cast<long double>(GeomB()) + geomC_));
}
double tTieback_Level2::GetUnbondedLength2() const {
    return UnbondedLengthFor(geomC_);
}

double tTieback_Level2::GetTiebackForce2() const {
    return ForceAlong(GetReaction2(), angle2_);
}
double tTieback_Level2::GetTestLoad2() const {
    return static_cast<double>(GetTiebackForce2() * 1.33L);
}

DiagramPoint tTieback_Level2::GetLoadingPoint(int i) const {
    return PointAt(analysis_.Loading(), i);
}
DiagramPoint tTieback_Level2::GetShearPoint(int i) const {
    return PointAt(analysis_.Shear(), i);
}
DiagramPoint tTieback_Level2::GetMomentPoint(int i) const {
    return PointAt(analysis_.Moment(), i);
}
DiagramPoint tTieback_Level2::GetSlopePoint(int i) const {
    return PointAt(analysis_.Slope(), i);
}
DiagramPoint tTieback_Level2::GetDeflectionPoint(int i) const {
    return PointAt(analysis_.Deflection(), i);
}

// The multi-span pipeline has no separate support solution: the stiffness step solves it.
void tTieback_Level2::RunSteps(Arithmetic arithmetic) {
    const SpanGeometry g = Geometry();
    const PressurePoints& p = GetPressurePoints();
    const double EI = GetEI();
    const bool extended = arithmetic == Arithmetic::Extended;
    tMultiSpan& m = analysis_;
    Step("counting the diagram points", [&] { m.ComputePointCounts(g); });
    Step("integrating the spans", [&] {
        extended ? m.IntegrateSpans<long double>(g, p, EI) : m.IntegrateSpans<double>(g, p, EI);
    });
    Step("computing the nodal loads", [&] { m.ComputeNodalLoads(g, p, EI); });
    Step("solving for the support reactions", [&] { m.AssembleStiffness(g, EI); });
    Step("building the diagrams", [&] {
        extended ? m.BuildDiagrams<long double>(g, p, EI, UnitSystem())
                 : m.BuildDiagrams<double>(g, p, EI, UnitSystem());
    });
}

double tTieback_Level2::Reaction(int k) const {
    return k == 3 ? GetReaction3() : tTieback_Level1::Reaction(k);
}

tTieback_Level3::tTieback_Level3(bool FillDefaults) : tTieback_Level3(FillDefaults, 3) {}

tTieback_Level3::tTieback_Level3(bool FillDefaults, int tiebacks)
    : tTieback_Level2(FillDefaults, tiebacks) {
    FillLevel3Defaults(FillDefaults);
}

void tTieback_Level3::FillLevel3Defaults(bool FillDefaults) {
    SetGeomD(0);
    angle3_ = 0;
    if (!FillDefaults) return;
    SetGeomA(3.0);
    SetGeomB(3.0);
    SetGeomC(4.0);
    SetGeomD(5.0);
    angle3_ = 15.0;
}

void tTieback_Level3::SetGeomD(double d) {
    geomD_ = d;
    MovePressureEnd();
    MarkDirty();
}

void tTieback_Level3::SetAngle3(double degrees) {
    angle3_ = degrees;
    MarkDirty();
}

double tTieback_Level3::GetShoredHeight() const {
    return static_cast<double>(static_cast<long double>(GeomA()) + GeomB() + GeomC() + geomD_);
}

SpanGeometry tTieback_Level3::Geometry() const {
    SpanGeometry g;
    g.tiebacks = 3;
    g.a = GeomA();
    g.spans = {GeomB(), GeomC(), 0};
    g.toBottom = geomD_;
    g.L = GetTotalLength();
    return g;
}

double tTieback_Level3::GetReaction4() const {
    return Analysis().Reaction(4);
}

double tTieback_Level3::GetUnbondedLength1() const {
    return UnbondedLengthFor(
        static_cast<double>(static_cast<long double>(GeomB()) + GeomC() + geomD_));
}
double tTieback_Level3::GetUnbondedLength2() const {
    return UnbondedLengthFor(static_cast<double>(static_cast<long double>(GeomC()) + geomD_));
}
double tTieback_Level3::GetUnbondedLength3() const {
    return UnbondedLengthFor(geomD_);
}

double tTieback_Level3::GetTiebackForce3() const {
    return ForceAlong(GetReaction3(), angle3_);
}
double tTieback_Level3::GetTestLoad3() const {
    return static_cast<double>(GetTiebackForce3() * 1.33L);
}

tTieback_Level4::tTieback_Level4(bool FillDefaults) : tTieback_Level3(FillDefaults, 4) {
    SetGeomE(0);
    angle4_ = 0;
    if (!FillDefaults) return;
    SetGeomA(1.0);
    SetGeomB(2.0);
    SetGeomC(3.0);
    SetGeomD(4.0);
    SetGeomE(5.0);
    angle4_ = 15.0;
}

void tTieback_Level4::SetGeomE(double e) {
    geomE_ = e;
    MovePressureEnd();
    MarkDirty();
}

void tTieback_Level4::SetAngle4(double degrees) {
    angle4_ = degrees;
    MarkDirty();
}

double tTieback_Level4::GetShoredHeight() const {
    return static_cast<double>(static_cast<long double>(GeomA()) + GeomB() + GeomC() + GeomD() +
                               geomE_);
}

SpanGeometry tTieback_Level4::Geometry() const {
    SpanGeometry g;
    g.tiebacks = 4;
    g.a = GeomA();
    g.spans = {GeomB(), GeomC(), GeomD()};
    g.toBottom = geomE_;
    g.L = GetTotalLength();
    return g;
}

double tTieback_Level4::GetReaction5() const {
    return Analysis().Reaction(5);
}

double tTieback_Level4::GetUnbondedLength1() const {
    return UnbondedLengthFor(
        static_cast<double>(static_cast<long double>(GeomB()) + GeomC() + GeomD() + geomE_));
}
double tTieback_Level4::GetUnbondedLength2() const {
    return UnbondedLengthFor(
        static_cast<double>(static_cast<long double>(GeomC()) + GeomD() + geomE_));
}
double tTieback_Level4::GetUnbondedLength3() const {
    return UnbondedLengthFor(static_cast<double>(static_cast<long double>(GeomD()) + geomE_));
}
double tTieback_Level4::GetUnbondedLength4() const {
    return UnbondedLengthFor(geomE_);
}

double tTieback_Level4::GetTiebackForce4() const {
    return ForceAlong(GetReaction4(), angle4_);
}
double tTieback_Level4::GetTestLoad4() const {
    return static_cast<double>(GetTiebackForce4() * 1.33L);
}
