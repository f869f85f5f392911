#pragma once
// The analysis object of a wall with three tieback levels: the two-level method with one more
// span between tiebacks, solved through the stiffness matrix.

#include "calculation2.h"

class tTieback_Level3 : public tTieback_Level2 {
  public:
    explicit tTieback_Level3(bool FillDefaults);

    double GetShoredHeight() const override;  // a + b + c + d
    int TiebackCount() const override { return 3; }
    double SpanHeight(int k) const override {
        return k == 3 ? geomD_ : tTieback_Level2::SpanHeight(k);
    }
    double TiebackAngle(int k) const override {
        return k == 3 ? angle3_ : tTieback_Level2::TiebackAngle(k);
    }
    void SetSpanHeight(int k, double height) override {
        k == 3 ? SetGeomD(height) : tTieback_Level2::SetSpanHeight(k, height);
    }
    void SetTiebackAngle(int k, double degrees) override {
        k == 3 ? SetAngle3(degrees) : tTieback_Level2::SetTiebackAngle(k, degrees);
    }
    double UnbondedLength(int k) const override {
        return k == 3 ? GetUnbondedLength3() : tTieback_Level2::UnbondedLength(k);
    }
    double GetUnbondedLength1() const override;  // from b + c + d
    double GetUnbondedLength2() const override;  // from c + d
    double Reaction(int k) const override {
        return k == 4 ? GetReaction4() : tTieback_Level2::Reaction(k);
    }
    virtual double GetReaction4() const;        // the pin at L (tieback 4 deeper down)
    virtual double GetUnbondedLength3() const;  // from d
    SpanGeometry Geometry() const override;

    void SetGeomD(double d);  // also moves pressure point 3 to L
    void SetAngle3(double degrees);
    double GeomD() const { return geomD_; }
    double Angle3() const { return angle3_; }
    double GetTiebackForce3() const;
    double GetTestLoad3() const;

  protected:
    tTieback_Level3(bool FillDefaults, int tiebacks);

  private:
    void FillLevel3Defaults(bool FillDefaults);

    double geomD_ = 0;
    double angle3_ = 0;
};
