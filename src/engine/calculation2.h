#pragma once
// The analysis object of a wall with two tieback levels, and the base of the three- and
// four-level objects: every step of the pipeline runs the shared multi-span method on the
// geometry that the object's class supplies.

#include "calculation.h"
#include "multispan.h"

class tTieback_Level2 : public tTieback_Level1 {
  public:
    explicit tTieback_Level2(bool FillDefaults);

    double GetShoredHeight() const override;  // a + b + c
    int TiebackCount() const override { return 2; }
    double SpanHeight(int k) const override {
        return k == 2 ? geomC_ : tTieback_Level1::SpanHeight(k);
    }
    double TiebackAngle(int k) const override {
        return k == 2 ? angle2_ : tTieback_Level1::TiebackAngle(k);
    }
    void SetSpanHeight(int k, double height) override {
        k == 2 ? SetGeomC(height) : tTieback_Level1::SetSpanHeight(k, height);
    }
    void SetTiebackAngle(int k, double degrees) override {
        k == 2 ? SetAngle2(degrees) : tTieback_Level1::SetTiebackAngle(k, degrees);
    }
    double UnbondedLength(int k) const override {
        return k == 2 ? GetUnbondedLength2() : tTieback_Level1::UnbondedLength(k);
    }
    int GetPointCount() const override;
    double GetReaction1() const override;
    double GetReaction2() const override;
    double GetUnbondedLength1() const override;  // from b + c
    DiagramPoint GetLoadingPoint(int index) const override;
    DiagramPoint GetShearPoint(int index) const override;
    DiagramPoint GetMomentPoint(int index) const override;
    DiagramPoint GetSlopePoint(int index) const override;
    DiagramPoint GetDeflectionPoint(int index) const override;
    DiagramSampling Sampling() const override;
    double Reaction(int k) const override;
    virtual double GetReaction3() const;        // the pin at L (tieback 3 deeper down)
    virtual double GetUnbondedLength2() const;  // from c

    void SetGeomC(double c);  // also moves pressure point 3 to L
    void SetAngle2(double degrees);
    double GeomC() const { return geomC_; }
    double Angle2() const { return angle2_; }
    double GetTiebackForce2() const;
    double GetTestLoad2() const;

    const tMultiSpan& Analysis() const { return analysis_; }
    // The wall as the multi-span method sees it.
    virtual SpanGeometry Geometry() const;

  protected:
    tTieback_Level2(bool FillDefaults, int tiebacks);
    void RunSteps() override;
    const DiagramPoints& ShearDiagram() const override { return analysis_.Shear(); }
    const DiagramPoints& MomentDiagram() const override { return analysis_.Moment(); }
    const DiagramPoints& DeflectionDiagram() const override { return analysis_.Deflection(); }

  private:
    void FillLevel2Defaults(bool FillDefaults);

    double geomC_ = 0;
    double angle2_ = 0;
    tMultiSpan analysis_;
};
