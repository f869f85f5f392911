#pragma once
// Moving a project between its file record and the analysis objects, shared by the window's
// File commands and the command-line tool.

#include <array>
#include <cstdint>
#include <memory>

#include "project_file.h"
#include "wall_analysis.h"

// One analysis object per tieback count, index 0 (one tieback) to 3 (four).
using ProjectModels = std::array<std::unique_ptr<tTieback_Level1>, 4>;

// The four objects of a new project, created in count order with their defaults and given both
// catalogue lists (not owned; they must outlive the objects).
ProjectModels NewProjectModels(const tBeamShapes* shapesUS, const tBeamShapes* shapesSI);

// The count index of the object's class: 0 for tTieback_Level1 up to 3 for tTieback_Level4.
int32_t CountIndexOf(const tTieback_Level1& model);

// Passes the fixed record to the setters of `model`, one field at a time in file order, and
// skips the positions its count lacks; every setter marks the object as needing calculation.
// `model` must be the object of the record's count (std::invalid_argument otherwise). The
// count index selects the object and the project information belongs to the caller, so
// neither is applied here.
void ApplyProject(const ProjectRecord& record, tTieback_Level1& model);

// Applies the record to the object of its count and returns that object; the other three are
// not touched.
tTieback_Level1& ApplyProject(const ProjectRecord& record, ProjectModels& models);

// The fixed record of `model`, read through its getters, without project information.
ProjectRecord RecordFromModel(const tTieback_Level1& model);
