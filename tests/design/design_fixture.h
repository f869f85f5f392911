#pragma once
// The real catalogue and the designs of a new project, for the design-aid tests.

#include <filesystem>
#include <memory>

#include "project_model.h"
#include "shape_database.h"
#include "si_defaults.h"

inline const Catalogue& Shapes() {
    static const Catalogue cat = LoadCatalogue(
        (std::filesystem::canonical("/proc/self/exe").parent_path() / "data.dat").string(), '.');
    return cat;
}

// The defaults of a new project of `levels` tiebacks in `units`, each pressure ordinate times
// `load`.
inline std::unique_ptr<tTieback_Level1> Design(int levels, uint8_t units, double load = 1) {
    ProjectModels models = NewProjectModels(Shapes().ShapesUS.get(), Shapes().ShapesSI.get());
    std::unique_ptr<tTieback_Level1> m = std::move(models[levels - 1]);
    if (units == kUnitsSI) ApplyProject(SiDefaultsFrom(RecordFromModel(*m)), *m);
    for (int i = 0; i < 4; ++i) m->SetPressureW(i, m->GetPressureW(i) * load);
    return m;
}
