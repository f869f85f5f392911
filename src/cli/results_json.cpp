#include "results_json.h"

namespace {

using Json = nlohmann::ordered_json;

Json Point(const Extreme& e) {
    return Json{{"x", e.At.Value}, {"value", e.Value.Value}};
}

Json Points(const DiagramPoints& points) {
    Json array = Json::array();
    for (const DiagramPoint& p : points) array.push_back(Json::array({p.X, p.Value}));
    return array;
}

}  // namespace

Json ResultsObject(const DesignResults& r, const DesignDiagrams* diagrams) {
    Json j;
    j["levels"] = r.Levels;
    j["unit_system"] = r.UnitSystem;
    j["shape"] = r.Shape ? Json(*r.Shape) : Json(nullptr);
    j["point_count"] = r.PointCount;
    Json reactions = Json::array();
    for (const Measure& m : r.Reactions) reactions.push_back(m.Value);
    j["reactions"] = reactions;
    j["max_shear"] = Point(r.MaxShear);
    j["max_moment"] = Point(r.MaxMoment);
    j["max_deflection"] = Point(r.MaxDeflection);
    j["required_aw"] = r.RequiredAw.Value;
    j["shear_adequate"] = r.ShearAdequate;
    j["required_zx"] = r.RequiredZx.Value;
    j["bending_adequate"] = r.BendingAdequate;
    j["deflection_ratio"] = r.DeflectionRatio;
    j["deflection_adequate"] = r.DeflectionAdequate;
    Json tiebacks = Json::array();
    for (const TiebackResult& t : r.Tiebacks)
        tiebacks.push_back({{"force", t.Force.Value},
                            {"unbonded_length", t.UnbondedLength.Value},
                            {"test_load", t.TestLoad.Value}});
    j["tiebacks"] = tiebacks;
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
        for (const DiagramSection& s : kDiagramSections)
            d[s.key] = Points((diagrams->*s.diagram).Points);
        j["diagrams"] = d;
    }
    return j;
}
