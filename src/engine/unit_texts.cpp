#include "unit_texts.h"

#include "wall_analysis.h"

namespace {

struct UnitPair {
    const char* us;
    const char* si;
};

// Indexed by Quantity.
// clang-format off
constexpr UnitPair kUnits[] = {
    {"",       ""},        // None
    {"ft",     "m"},       // Length
    {"kip/ft", "kN/m"},    // LineLoad
    {"kips",   "kN"},      // Force
    {"kip",    "kN"},      // DiagramForce
    {"kip-ft", "kN-m"},    // Moment
    {"ksi",    "MPa"},     // Stress
    {"in",     "mm"},      // Deflection
    {"°",      "°"},       // Angle
    {"in",     "m"},       // BracedLength
    {"in",     "mm"},      // SectionLength
    {"in2",    "mm2"},     // Area
    {"in3",    "cm3"},     // Modulus
    {"in4",    "mm2*m2"},  // Inertia
    {"in4",    "mm3*m"},   // Torsion
    {"radians", "radians"},  // Slope
    {"lb/ft",  "kg/m"},    // ShapeWeight
    {"pcf",    "kN/m3"},   // UnitWeight
    {"psf",    "kPa"},     // Surcharge
    {"ksf",    "kPa"},     // SoilPressure
};
// clang-format on

}  // namespace

const char* UnitText(Quantity q, uint8_t unitSystem) {
    const auto i = static_cast<unsigned>(q);
    if (i >= sizeof kUnits / sizeof kUnits[0]) return "";
    if (unitSystem == kUnitsUS) return kUnits[i].us;
    if (unitSystem == kUnitsSI) return kUnits[i].si;
    return "";
}

std::string AxisCaption(const char* name, Quantity q, uint8_t unitSystem) {
    return std::string(name) + " (" + UnitText(q, unitSystem) + ")";
}
