#pragma once
// Every result the Results page shows, read from a calculated analysis object, with the unit
// texts of its unit system. Shared by the text and JSON output of tessaline-cli.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calculation.h"

struct TiebackResult {
    double Force = 0;           // kips / kN
    double UnbondedLength = 0;  // ft / m
    double TestLoad = 0;        // kips / kN
};

struct DesignResults {
    int Levels = 1;
    uint8_t UnitSystem = 0;
    std::optional<std::string> Shape;  // designation of the current catalogue row
    int PointCount = 0;
    std::vector<double> Reactions;  // R1 (tieback 1) first, the pin at L last
    DiagramPoint MaxShear, MaxMoment, MaxDeflection;
    double RequiredAw = 0;
    bool ShearAdequate = false;
    double RequiredZx = 0;
    bool BendingAdequate = false;
    double DeflectionRatio = 0;
    bool DeflectionAdequate = false;
    std::vector<TiebackResult> Tiebacks;  // tieback 1 first
    double RequiredEmbedment = 0;
    double TschebotarioffDepth = 0;
    // Lateral-torsional buckling: the inputs Lb and Cb, then the section and the check.
    double Lb = 0, Cb = 0, Ry = 0, Iy = 0, Ho = 0, J = 0, Rts = 0, Lp = 0, Lr = 0, FcrLTB = 0,
           MnOverOmega = 0;
    // Axially-loaded member: the inputs P, L and K, then the section and the check.
    double P = 0, L = 0, K = 0, Area = 0, KLr = 0, Fe = 0, FcrAxial = 0, PnOverOmega = 0;
    double CombinedUtilization = 0;
};

// Reads every result getter of a calculated object. A section value whose catalogue cell is not
// a number raises ConversionError, as on the Results page.
DesignResults CollectResults(const tTieback_Level1& model);

// The five sampled diagrams, in index order.
struct DesignDiagrams {
    DiagramPoints Loading, Shear, Moment, Slope, Deflection;
};
DesignDiagrams CollectDiagrams(const tTieback_Level1& model);

// The unit texts of the Results page.
struct ResultUnits {
    // After the value and after the position of the three extremes: US for unit flag 1, SI for
    // any other flag.
    const char *ShearValue, *ShearAt, *MomentValue, *MomentAt, *DeflectionValue, *DeflectionAt;
    // Captions beside the values: SI for flag 2, otherwise the US captions the page starts with.
    const char *Force, *Aw, *Zx, *Length, *LbUnit, *Ry, *Iy, *Ho, *J, *Rts, *Lp, *Lr, *Stress,
        *Moment, *Area;
    // Captions of the diagrams.
    const char *X, *Loading, *Shear, *MomentDiagram, *Slope, *Deflection;
};
const ResultUnits& UnitsFor(uint8_t unitSystem);
