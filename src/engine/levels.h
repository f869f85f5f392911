#pragma once
// The analysis objects of walls with two, three and four tieback levels. The two-level object is
// the base of the deeper ones: every step of its pipeline runs the shared multi-span method on
// the geometry that the object's class supplies; each deeper level adds one span between
// tiebacks and answers its own inputs and results.

#include "multi_span.h"
#include "wall_analysis.h"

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
    void RunSteps(Arithmetic arithmetic) override;
    // Found while the diagrams were built.
    DiagramExtremes Extremes() const override { return analysis_.Extremes(); }

  private:
    void FillLevel2Defaults(bool FillDefaults);

    double geomC_ = 0;
    double angle2_ = 0;
    tMultiSpan analysis_;
};

// The analysis object of a wall with three tieback levels: the two-level method with one more
// span between tiebacks, solved through the stiffness matrix.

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

// The analysis object of a wall with four tieback levels, the largest of the family.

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
