#pragma once
// Every result of a calculated design in one plain struct, each number with its kind of quantity
// and the format it is shown in, filled in one place from the analysis object. The Results page,
// the report and the command-line text write each number in its own format (the texts below), so
// a value reads the same in every view; the unit of each kind comes from unit_texts.

#include <optional>
#include <string>
#include <vector>

#include "number_format.h"
#include "unit_texts.h"
#include "wall_analysis.h"

// The formats of the results: fixed with 7 significant digits and 0, 1 or 2 decimals, 4 decimals
// of 9 digits for a deflection, and the inputs echoed as they were given (G).
inline constexpr NumberFormat kF0 = NumberFormat::F(7, 0), kF1 = NumberFormat::F(7, 1),
                              kF2 = NumberFormat::F(7, 2), kF9x4 = NumberFormat::F(9, 4),
                              kEcho = NumberFormat::G();

// A number, the kind of quantity it is and how it is shown.
struct Measure {
    double Value = 0;
    Quantity Kind = Quantity::None;
    NumberFormat Format = kF2;
};

// The extreme of a diagram: its value and the depth at which it occurs (ft / m).
struct Extreme {
    Measure Value;
    Measure At{0, Quantity::Length, kF2};
};

struct TiebackResult {
    Measure Force{0, Quantity::Force, kF1};            // along the tieback
    Measure UnbondedLength{0, Quantity::Length, kF1};  // the rule of the active wedge
    Measure TestLoad{0, Quantity::Force, kF1};         // 1.33 × the force
};

struct DesignResults {
    int Levels = 1;
    uint8_t UnitSystem = 0;
    std::optional<std::string> Shape;  // designation of the current catalogue row
    int PointCount = 0;
    std::vector<Measure> Reactions;  // R1 (tieback 1) first, the pin at L last; kF2
    Extreme MaxShear{{0, Quantity::DiagramForce, kF1}, {0, Quantity::Length, kF2}},
        MaxMoment{{0, Quantity::Moment, kF1}, {0, Quantity::Length, kF2}},
        MaxDeflection{{0, Quantity::Deflection, kF9x4}, {0, Quantity::Length, kF2}};
    Measure RequiredAw{0, Quantity::Area, kF2};
    bool ShearAdequate = false;
    Measure RequiredZx{0, Quantity::Modulus, kF2};
    bool BendingAdequate = false;
    // The two ratios are shown as percentages by FormatPercent, the one rule of every view.
    double DeflectionRatio = 0;  // max deflection over the allowed one
    bool DeflectionAdequate = false;
    std::vector<TiebackResult> Tiebacks;  // tieback 1 first
    Measure RequiredEmbedment{0, Quantity::Length, kF2};
    Measure TschebotarioffDepth{0, Quantity::Length, kF2};
    // Lateral-torsional buckling: the inputs Lb and Cb, then the section and the check.
    Measure Lb{0, Quantity::BracedLength, kEcho}, Cb{0, Quantity::None, kEcho};
    Measure Ry{0, Quantity::SectionLength, kF2}, Iy{0, Quantity::Inertia, kF2},
        Ho{0, Quantity::SectionLength, kF2}, J{0, Quantity::Torsion, kF2},
        Rts{0, Quantity::SectionLength, kF1};
    Measure Lp{0, Quantity::BracedLength, kF1}, Lr{0, Quantity::BracedLength, kF1};
    Measure FcrLTB{0, Quantity::Stress, kF0}, MnOverOmega{0, Quantity::Moment, kF0};
    // Axially-loaded member: the inputs P, L and K, then the section and the check.
    Measure P{0, Quantity::Force, kEcho}, L{0, Quantity::Length, kEcho},
        K{0, Quantity::None, kEcho};
    Measure Area{0, Quantity::Area, kF1}, KLr{0, Quantity::None, kF1};
    Measure Fe{0, Quantity::Stress, kF0}, FcrAxial{0, Quantity::Stress, kF0},
        PnOverOmega{0, Quantity::Force, kF0};
    double CombinedUtilization = 0;  // bending and axial load together, 1 = the capacity
};

// Reads every result of a calculated object. A section value whose catalogue cell is not a
// number raises ConversionError (the input rules refuse such a shape before a calculation).
DesignResults ResultsOf(const tTieback_Level1& model);

// The number of a result in its format, with the decimal separator `sep`: "-49.26".
std::string ValueText(const Measure& m, char sep);
// The number followed by a space and its unit in the unit system, or the number alone for a
// plain ratio: "-49.26 kips", "0.8".
std::string ValueWithUnit(const Measure& m, uint8_t unitSystem, char sep);
// An extreme as every view writes it: "-33.3 kip at 4.00 ft".
std::string ExtremeText(const Extreme& e, uint8_t unitSystem, char sep);

// The five diagrams, in the order the program shows them.
enum class DiagramId { Loading, Shear, Moment, Slope, Deflection };
inline constexpr DiagramId kDiagramIds[] = {DiagramId::Loading, DiagramId::Shear, DiagramId::Moment,
                                            DiagramId::Slope, DiagramId::Deflection};
// The caption of a diagram's value axis, "shear, V (kip)", and of its depth axis,
// "distance, x (ft)".
std::string DiagramCaption(DiagramId id, uint8_t unitSystem);
std::string DepthCaption(uint8_t unitSystem);

// The five sampled diagrams, in index order, and the kind of each one's values.
struct DesignDiagram {
    Quantity Kind = Quantity::None;
    DiagramPoints Points;
};
struct DesignDiagrams {
    DesignDiagram Loading{Quantity::LineLoad, {}}, Shear{Quantity::DiagramForce, {}},
        Moment{Quantity::Moment, {}}, Slope{Quantity::Slope, {}},
        Deflection{Quantity::Deflection, {}};
};
DesignDiagrams DiagramsOf(const tTieback_Level1& model);
