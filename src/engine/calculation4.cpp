#include "calculation4.h"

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
