#pragma once
// Reading the shape catalogue from the SQLite file data.dat (read-only, once at start-up).

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "beam_shapes.h"

// The catalogue could not be read; the message names the file and the fault.
class CatalogueError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Catalogue {
    std::unique_ptr<tBeamShapes> ShapesUS;  // table beam_shapes_ft
    std::unique_ptr<tBeamShapes> ShapesSI;  // table beam_shapes_m
};

inline constexpr const char* kCatalogueFileName = "data.dat";

// Where data.dat is looked for, in order: the current directory (the program's classic place),
// the folder of the executable, then the installed data folder. Returns the first that exists,
// or the bare name when none does (so the error names the file the program looked for first).
std::string FindCatalogue(const std::string& executableDir, const std::string& installedDataDir);

// The installed data folder compiled into the program ("" when unknown).
std::string InstalledDataDir();

// Reads both tables ("select * from beam_shapes_ft", then "select * from beam_shapes_m") into
// two lists, the US list first. Raises CatalogueError for a missing or unreadable file, a
// missing table, or two tables of different length; never returns a half-filled catalogue.
Catalogue LoadCatalogue(const std::string& path, char decimalSeparator);
Catalogue LoadCatalogue(const std::string& path);
