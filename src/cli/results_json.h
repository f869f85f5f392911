#pragma once
// The JSON object of a calculated design, as `calc --json` prints it and `batch` writes it on
// each of its lines: one function, so that the two give the same keys, order and numbers.

#include <nlohmann/json.hpp>

#include "design_results.h"

// The five diagrams in the order they are printed, with their JSON keys.
struct DiagramSection {
    DiagramId id;
    const DesignDiagram DesignDiagrams::*diagram;
    const char* key;
};
inline constexpr DiagramSection kDiagramSections[] = {
    {DiagramId::Loading, &DesignDiagrams::Loading, "loading"},
    {DiagramId::Shear, &DesignDiagrams::Shear, "shear"},
    {DiagramId::Moment, &DesignDiagrams::Moment, "moment"},
    {DiagramId::Slope, &DesignDiagrams::Slope, "slope"},
    {DiagramId::Deflection, &DesignDiagrams::Deflection, "deflection"},
};

// The object of `results`, with the five diagrams when `diagrams` is given.
nlohmann::ordered_json ResultsObject(const DesignResults& results, const DesignDiagrams* diagrams);
