#pragma once
// The text `calc` prints: every result of the Results page in its rows and groups, each number in
// the format it carries (the page's), with "." and the units of the design's unit system.

#include <string>

#include "design_results.h"

// The results of a calculated design, and the five diagrams after them when `diagrams` is given;
// `catalogue`, when not empty, is the shape catalogue's file, named on the second line.
std::string ResultsText(const DesignResults& results, const DesignDiagrams* diagrams = nullptr,
                        const std::string& catalogue = {});
