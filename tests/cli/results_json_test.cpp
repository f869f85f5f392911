// The results writer of calc --json and batch against the text nlohmann's dump gives for the
// same object built as a tree: the bytes must agree for calculated designs of every count in
// both unit systems (with and without diagrams, compact and indented), for numbers whose text
// has a form of its own, and for designations that need escaping.

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "project_file.h"
#include "project_model.h"
#include "results_json.h"
#include "shape_database.h"
#include "si_defaults.h"

namespace {

using Json = nlohmann::ordered_json;

// The object as a tree, key by key: what the writer must reproduce byte for byte.
Json Tree(const DesignResults& r, const DesignDiagrams* diagrams) {
    auto point = [](const Extreme& e) { return Json{{"x", e.At.Value}, {"value", e.Value.Value}}; };
    Json j;
    j["levels"] = r.Levels;
    j["unit_system"] = r.UnitSystem;
    j["shape"] = r.Shape ? Json(*r.Shape) : Json(nullptr);
    j["point_count"] = r.PointCount;
    j["reactions"] = Json::array();
    for (const Measure& m : r.Reactions) j["reactions"].push_back(m.Value);
    j["max_shear"] = point(r.MaxShear);
    j["max_moment"] = point(r.MaxMoment);
    j["max_deflection"] = point(r.MaxDeflection);
    j["required_aw"] = r.RequiredAw.Value;
    j["shear_adequate"] = r.ShearAdequate;
    j["required_zx"] = r.RequiredZx.Value;
    j["bending_adequate"] = r.BendingAdequate;
    j["deflection_ratio"] = r.DeflectionRatio;
    j["deflection_adequate"] = r.DeflectionAdequate;
    j["tiebacks"] = Json::array();
    for (const TiebackResult& t : r.Tiebacks)
        j["tiebacks"].push_back({{"force", t.Force.Value},
                                 {"unbonded_length", t.UnbondedLength.Value},
                                 {"test_load", t.TestLoad.Value}});
    j["required_embedment"] = r.RequiredEmbedment.Value;
    j["tschebotarioff_depth"] = r.TschebotarioffDepth.Value;
    j["ltb"] = {{"lb", r.Lb.Value},
                {"cb", r.Cb.Value},
                {"ry", r.Ry.Value},
                {"iy", r.Iy.Value},
                {"ho", r.Ho.Value},
                {"j", r.J.Value},
                {"rts", r.Rts.Value},
                {"lp", r.Lp.Value},
                {"lr", r.Lr.Value},
                {"fcr", r.FcrLTB.Value},
                {"mn_over_omega", r.MnOverOmega.Value}};
    j["axial"] = {{"p", r.P.Value},          {"l", r.L.Value},
                  {"k", r.K.Value},          {"area", r.Area.Value},
                  {"klr", r.KLr.Value},      {"fe", r.Fe.Value},
                  {"fcr", r.FcrAxial.Value}, {"pn_over_omega", r.PnOverOmega.Value}};
    j["combined_utilization"] = r.CombinedUtilization;
    if (diagrams) {
        Json d;
        for (const DiagramSection& s : kDiagramSections) {
            d[s.key] = Json::array();
            for (const DiagramPoint& p : (diagrams->*s.diagram).Points)
                d[s.key].push_back(Json::array({p.X, p.Value}));
        }
        j["diagrams"] = d;
    }
    return j;
}

std::string Written(const DesignResults& r, const DesignDiagrams* diagrams, int indent,
                    JsonWriter::ErrorHandler handler = JsonWriter::ErrorHandler::strict) {
    std::string text = "left as it was:";  // the writer appends
    JsonWriter writer(text, indent, handler);
    WriteResults(writer, r, diagrams);
    return text;
}

// Compact as batch writes it, indented as calc --json prints it.
void ExpectSameBytes(const DesignResults& r, const DesignDiagrams* diagrams) {
    const Json tree = Tree(r, diagrams);
    for (const int indent : {-1, 2})
        ASSERT_EQ(Written(r, diagrams, indent), "left as it was:" + tree.dump(indent))
            << "indent " << indent;
}

ProjectRecord Defaults(int levels, bool si) {
    ProjectModels models = NewProjectModels(nullptr, nullptr);
    ProjectRecord r = RecordFromModel(*models[levels - 1]);
    return si ? SiDefaultsFrom(r) : r;
}

TEST(ResultsJson, CalculatedDesignsGiveTheBytesOfTheTree) {
    const Catalogue catalogue = LoadCatalogue(kCatalogue, '.');
    ProjectModels models = NewProjectModels(catalogue.ShapesUS.get(), catalogue.ShapesSI.get());
    int calculated = 0;
    for (int i = 0; i < 400; ++i) {
        const int levels = i % 4 + 1;
        const bool si = i / 4 % 2 == 1;
        ProjectRecord record = Defaults(levels, si);
        const tBeamShapes& shapes = si ? *catalogue.ShapesSI : *catalogue.ShapesUS;
        // Loads, angles, shapes and member inputs spread over their ranges, a few shapes none.
        record.W1 *= 0.5 + (i % 37) * 0.05;
        record.Angle1 = (i * 7) % 45;
        record.ShapeIndex = i % 23 == 0 ? -1 : (i * 13) % shapes.Count();
        record.Lb = record.Lb * (1 + i % 5) + 0.1 * (i % 3);
        record.AxialLoad = (i % 9) * 12.5;
        record.K = 0.5 + (i % 4) * 0.35;
        tTieback_Level1& model = ApplyProject(record, models);
        try {
            model.Calculate();
        } catch (const std::exception&) {
            continue;  // a design the engine refuses has no results to write
        }
        ++calculated;
        const DesignResults results = ResultsOf(model);
        ExpectSameBytes(results, nullptr);
        if (i % 10 == 0) {
            const DesignDiagrams diagrams = DiagramsOf(model);
            ExpectSameBytes(results, &diagrams);
        }
    }
    EXPECT_GT(calculated, 300);
}

TEST(ResultsJson, NumbersWithTextOfTheirOwn) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,
                             -0.0,
                             2.0,
                             -17.0,
                             1e-05,
                             1e+20,
                             1e16,
                             9007199254740993.0,
                             123456789012345680.0,
                             0.1,
                             1.0 / 3,
                             -2.5e-300,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min() / 3,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             1.7976931348623157e308 / 10,
                             inf,
                             -inf,
                             std::nan("")};
    for (const double v : values) {
        SCOPED_TRACE(v);
        DesignResults r;
        r.Reactions = {{v, Quantity::Force}, {-v, Quantity::Force}};
        r.MaxShear.Value.Value = v, r.MaxShear.At.Value = v / 7;
        r.RequiredAw.Value = v;
        r.DeflectionRatio = v * 3;
        r.Tiebacks.push_back({});
        r.Tiebacks.back().Force.Value = v;
        r.Fe.Value = v;
        r.CombinedUtilization = -v;
        DesignDiagrams d;
        d.Slope.Points = {{v, -v}, {0, v}};
        ExpectSameBytes(r, &d);
    }
}

TEST(ResultsJson, EmptyListsAndDesignationsThatNeedEscaping) {
    const std::string shapes[] = {"HP10X42",
                                  "",
                                  "W \"quoted\" 8",
                                  "back\\slash",
                                  "tab\there",
                                  "line\nbreak\r",
                                  std::string("nul\0byte", 8),
                                  "\x01\x1f\x7f",
                                  "HP250\xc3\x97"
                                  "85",
                                  "\xe2\x80\x94 \xf0\x9f\x98\x80",
                                  "/slash"};
    for (const std::string& shape : shapes) {
        SCOPED_TRACE(shape);
        DesignResults r;  // no reactions, no tiebacks: empty arrays
        r.Shape = shape;
        DesignDiagrams empty;
        ExpectSameBytes(r, &empty);
    }
    DesignResults none;  // no shape: null
    ExpectSameBytes(none, nullptr);

    // Bytes that are not UTF-8: replaced as dump replaces them, or refused as dump refuses them.
    DesignResults bad;
    bad.Shape =
        "HP\xff\xfe"
        "10";
    const auto replace = JsonWriter::ErrorHandler::replace;
    EXPECT_EQ(Written(bad, nullptr, -1, replace),
              "left as it was:" + Tree(bad, nullptr).dump(-1, ' ', false, replace));
    EXPECT_THROW(Written(bad, nullptr, 2), nlohmann::json::type_error);
}

}  // namespace
