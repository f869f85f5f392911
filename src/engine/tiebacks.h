#pragma once
// The per-tieback results of an analysis object by number, whatever its level: the window, the
// report and the command-line tool list them in rows and columns.

#include "calculation.h"

// 1 to 4, by the object's class.
int TiebackCount(const tTieback_Level1& m);

// Reaction of support 1..TiebackCount + 1: the tiebacks from the top, then the pin at L; 0
// outside.
double ReactionOf(const tTieback_Level1& m, int support);

struct TiebackDesign {
    double Force = 0;           // kips / kN, along the tieback
    double UnbondedLength = 0;  // ft / m
    double TestLoad = 0;        // kips / kN
};

// The design of tieback 1..TiebackCount (getters read in this order: force, unbonded length,
// test load); zeros outside.
TiebackDesign TiebackDesignOf(const tTieback_Level1& m, int tieback);
