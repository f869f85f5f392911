#include "calculation3.h"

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
