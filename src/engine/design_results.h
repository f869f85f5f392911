#pragma once
// Every result of a calculated design in one plain struct, each number with its kind of quantity,
// filled in one place from the analysis object. The Results page, the report, the command-line
// tool and the charts only format it; the unit of each kind comes from unit_texts.

#include <optional>
#include <string>
#include <vector>

#include "unit_texts.h"
#include "wall_analysis.h"

// A number and the kind of quantity it is.
struct Measure {
    double Value = 0;
    Quantity Kind = Quantity::None;
};

// The extreme of a diagram: its value and the depth at which it occurs (ft / m).
struct Extreme {
    Measure Value;
    Measure At{0, Quantity::Length};
};

struct TiebackResult {
    Measure Force{0, Quantity::Force};            // along the tieback
    Measure UnbondedLength{0, Quantity::Length};  // the rule of the active wedge
    Measure TestLoad{0, Quantity::Force};         // 1.33 × the force
};

struct DesignResults {
    int Levels = 1;
    uint8_t UnitSystem = 0;
    std::optional<std::string> Shape;  // designation of the current catalogue row
    int PointCount = 0;
    std::vector<Measure> Reactions;  // R1 (tieback 1) first, the pin at L last
    Extreme MaxShear{{0, Quantity::DiagramForce}, {0, Quantity::Length}},
        MaxMoment{{0, Quantity::Moment}, {0, Quantity::Length}},
        MaxDeflection{{0, Quantity::Deflection}, {0, Quantity::Length}};
    Measure RequiredAw{0, Quantity::Area};
    bool ShearAdequate = false;
    Measure RequiredZx{0, Quantity::Modulus};
    bool BendingAdequate = false;
    double DeflectionRatio = 0;  // max deflection over the allowed one
    bool DeflectionAdequate = false;
    std::vector<TiebackResult> Tiebacks;  // tieback 1 first
    Measure RequiredEmbedment{0, Quantity::Length};
    Measure TschebotarioffDepth{0, Quantity::Length};
    // Lateral-torsional buckling: the inputs Lb and Cb, then the section and the check.
    Measure Lb{0, Quantity::BracedLength}, Cb{0, Quantity::None};
    Measure Ry{0, Quantity::SectionLength}, Iy{0, Quantity::Inertia},
        Ho{0, Quantity::SectionLength}, J{0, Quantity::Torsion}, Rts{0, Quantity::SectionLength};
    Measure Lp{0, Quantity::BracedLength}, Lr{0, Quantity::BracedLength};
    Measure FcrLTB{0, Quantity::Stress}, MnOverOmega{0, Quantity::Moment};
    // Axially-loaded member: the inputs P, L and K, then the section and the check.
    Measure P{0, Quantity::Force}, L{0, Quantity::Length}, K{0, Quantity::None};
    Measure Area{0, Quantity::Area}, KLr{0, Quantity::None};
    Measure Fe{0, Quantity::Stress}, FcrAxial{0, Quantity::Stress}, PnOverOmega{0, Quantity::Force};
    double CombinedUtilization = 0;  // bending and axial load together, 1 = the capacity
};

// Reads every result of a calculated object. A section value whose catalogue cell is not a
// number raises ConversionError (the input rules refuse such a shape before a calculation).
DesignResults ResultsOf(const tTieback_Level1& model);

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
