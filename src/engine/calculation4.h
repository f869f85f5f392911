#pragma once
// The analysis object of a wall with four tieback levels, the largest of the family.

#include "calculation3.h"

class tTieback_Level4 : public tTieback_Level3 {
  public:
    explicit tTieback_Level4(bool FillDefaults);

    double GetShoredHeight() const override;  // a + b + c + d + e
    int TiebackCount() const override { return 4; }
    double SpanHeight(int k) const override {
        return k == 4 ? geomE_ : tTieback_Level3::SpanHeight(k);
    }
    double TiebackAngle(int k) const override {
        return k == 4 ? angle4_ : tTieback_Level3::TiebackAngle(k);
    }
    void SetSpanHeight(int k, double height) override {
        k == 4 ? SetGeomE(height) : tTieback_Level3::SetSpanHeight(k, height);
    }
    void SetTiebackAngle(int k, double degrees) override {
        k == 4 ? SetAngle4(degrees) : tTieback_Level3::SetTiebackAngle(k, degrees);
    }
    double UnbondedLength(int k) const override {
        return k == 4 ? GetUnbondedLength4() : tTieback_Level3::UnbondedLength(k);
    }
    double GetUnbondedLength1() const override;  // from b + c + d + e
    double GetUnbondedLength2() const override;  // from c + d + e
    double GetUnbondedLength3() const override;  // from d + e
    double Reaction(int k) const override {
        return k == 5 ? GetReaction5() : tTieback_Level3::Reaction(k);
    }
    virtual double GetReaction5() const;        // the pin at L
    virtual double GetUnbondedLength4() const;  // from e
    SpanGeometry Geometry() const override;

    void SetGeomE(double e);  // also moves pressure point 3 to L
    void SetAngle4(double degrees);
    double GeomE() const { return geomE_; }
    double Angle4() const { return angle4_; }
    double GetTiebackForce4() const;
    double GetTestLoad4() const;

  private:
    double geomE_ = 0;
    double angle4_ = 0;
};
