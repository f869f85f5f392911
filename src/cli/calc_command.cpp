// tessaline-cli calc: calculates a project and prints what the Results page shows.

#include <QCommandLineParser>

#include <charconv>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_session.h"
#include "commands.h"
#include "design_results.h"
#include "number_format.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kLabelWidth = 30;
constexpr int kValueWidth = 12;

std::string F(double value, int precision, int decimals) {
    return FormatFixed(value, precision, decimals, '.');
}
std::string G(double value) {
    return FormatGeneral(value, 15, '.');
}

// "  label ........ value  unit  note", the value right-aligned as in the page's fixed-width
// cells; rows of a captioned group are indented under its caption.
void Row(std::ostream& out, const std::string& label, const std::string& value,
         const std::string& unit = {}, const std::string& note = {}, bool indented = true) {
    const int indent = indented ? 2 : 0;
    out << std::string(indent, ' ') << std::left << std::setw(kLabelWidth - indent) << label
        << std::right << std::setw(kValueWidth) << value;
    if (!note.empty())
        out << "  " << std::left << std::setw(7) << unit << "  " << note;
    else if (!unit.empty())
        out << "  " << unit;
    out << '\n';
}

// "27.4 kip at 4.00 ft": value, value unit, position, position unit.
std::string Extreme(const DiagramPoint& p, int valuePrecision, int valueDecimals,
                    const char* valueText, const char* positionText) {
    return F(p.Value, valuePrecision, valueDecimals) + valueText + F(p.X, 7, 2) + positionText;
}

std::string Verdict(bool adequate, const char* text) {
    return adequate ? text : "Choose another shape";
}

std::string Percent100(double utilization) {
    return F(static_cast<double>(static_cast<long double>(utilization) * 100), 7, 0) + "%";
}

std::string ResultsText(const DesignResults& r, const DesignDiagrams* diagrams) {
    const ResultUnits& u = UnitsFor(r.UnitSystem);
    std::ostringstream out;
    out << r.Levels << (r.Levels == 1 ? " tieback level" : " tieback levels") << ", shape "
        << r.Shape.value_or("(none)") << "\n\n";

    out << "Reactions\n";
    for (std::size_t i = 0; i < r.Reactions.size(); ++i)
        Row(out, "Reaction " + std::to_string(i + 1), F(r.Reactions[i], 7, 2), u.Force);
    out << '\n';

    auto extreme = [&](const char* label, const std::string& text) {
        out << std::left << std::setw(kLabelWidth) << label << text << '\n';
    };
    extreme("Maximum Shear", Extreme(r.MaxShear, 7, 1, u.ShearValue, u.ShearAt));
    extreme("Maximum Moment", Extreme(r.MaxMoment, 7, 1, u.MomentValue, u.MomentAt));
    extreme("Maximum Deflection",
            Extreme(r.MaxDeflection, 9, 4, u.DeflectionValue, u.DeflectionAt));
    out << '\n';

    out << "Design\n";
    Row(out, "Required Aw", F(r.RequiredAw, 7, 2), u.Aw,
        Verdict(r.ShearAdequate, "Adequate for Shear"));
    Row(out, "Required Zx", F(r.RequiredZx, 7, 2), u.Zx,
        Verdict(r.BendingAdequate, "Adequate for Bending"));
    Row(out, "Utilized Ix", FormatPercent(r.DeflectionRatio), "",
        Verdict(r.DeflectionAdequate, "Adequate for Deflection"));
    out << "  " << std::setw(kLabelWidth - 2) << "";
    for (std::size_t i = 0; i < r.Tiebacks.size(); ++i)
        out << std::right << std::setw(kValueWidth) << "R" + std::to_string(i + 1);
    out << '\n';
    auto tiebackRow = [&](const char* label, double TiebackResult::*field, const char* unit) {
        out << "  " << std::left << std::setw(kLabelWidth - 2) << label << std::right;
        for (const TiebackResult& t : r.Tiebacks)
            out << std::setw(kValueWidth) << F(t.*field, 7, 1);
        out << "  " << unit << '\n';
    };
    tiebackRow("Tieback Force", &TiebackResult::Force, u.Force);
    tiebackRow("Unbonded Tieback Length", &TiebackResult::UnbondedLength, u.Length);
    tiebackRow("Test Load", &TiebackResult::TestLoad, u.Force);
    out << '\n';

    Row(out, "Required Embedment", F(r.RequiredEmbedment, 7, 2), u.Length, {}, false);
    Row(out, "Tschebotarioff Check", F(r.TschebotarioffDepth, 7, 2), u.Length, {}, false);
    out << '\n';

    out << "Lateral Torsional Buckling Check\n";
    Row(out, "Lb", G(r.Lb), u.LbUnit);
    Row(out, "Cb", G(r.Cb));
    Row(out, "ry", F(r.Ry, 7, 2), u.Ry);
    Row(out, "Iy", F(r.Iy, 7, 2), u.Iy);
    Row(out, "ho", F(r.Ho, 7, 2), u.Ho);
    Row(out, "J", F(r.J, 7, 2), u.J);
    Row(out, "rts", F(r.Rts, 7, 1), u.Rts);
    Row(out, "Lp", F(r.Lp, 7, 1), u.Lp);
    Row(out, "Lr", F(r.Lr, 7, 1), u.Lr);
    Row(out, "Fcr", F(r.FcrLTB, 7, 0), u.Stress);
    Row(out, "Mn/Q", F(r.MnOverOmega, 7, 0), u.Moment);
    out << '\n';

    out << "Axially-Loaded Member Check\n";
    Row(out, "P", G(r.P), u.Force);
    Row(out, "L", G(r.L), u.Length);
    Row(out, "K", G(r.K));
    Row(out, "A", F(r.Area, 7, 1), u.Area);
    Row(out, "KL/r", F(r.KLr, 7, 1));
    Row(out, "Fe", F(r.Fe, 7, 0), u.Stress);
    Row(out, "Fcr", F(r.FcrAxial, 7, 0), u.Stress);
    Row(out, "Pn/Q", F(r.PnOverOmega, 7, 0), u.Force);
    out << '\n';

    Row(out, "Combined forces utilization", Percent100(r.CombinedUtilization), {}, {}, false);

    if (diagrams) {
        const std::pair<const char*, const DiagramPoints*> sections[] = {
            {u.Loading, &diagrams->Loading},       {u.Shear, &diagrams->Shear},
            {u.MomentDiagram, &diagrams->Moment},  {u.Slope, &diagrams->Slope},
            {u.Deflection, &diagrams->Deflection},
        };
        for (const auto& [caption, points] : sections) {
            out << '\n' << u.X << '\t' << caption << '\n';
            for (const DiagramPoint& p : *points) out << G(p.X) << '\t' << G(p.Value) << '\n';
        }
    }
    return out.str();
}

Json Point(const DiagramPoint& p) {
    return Json{{"x", p.X}, {"value", p.Value}};
}

Json Points(const DiagramPoints& points) {
    Json array = Json::array();
    for (const DiagramPoint& p : points) array.push_back(Json::array({p.X, p.Value}));
    return array;
}

std::string ResultsJson(const DesignResults& r, const DesignDiagrams* diagrams) {
    Json j;
    j["levels"] = r.Levels;
    j["unit_system"] = r.UnitSystem;
    j["shape"] = r.Shape ? Json(*r.Shape) : Json(nullptr);
    j["point_count"] = r.PointCount;
    j["reactions"] = r.Reactions;
    j["max_shear"] = Point(r.MaxShear);
    j["max_moment"] = Point(r.MaxMoment);
    j["max_deflection"] = Point(r.MaxDeflection);
    j["required_aw"] = r.RequiredAw;
    j["shear_adequate"] = r.ShearAdequate;
    j["required_zx"] = r.RequiredZx;
    j["bending_adequate"] = r.BendingAdequate;
    j["deflection_ratio"] = r.DeflectionRatio;
    j["deflection_adequate"] = r.DeflectionAdequate;
    Json tiebacks = Json::array();
    for (const TiebackResult& t : r.Tiebacks)
        tiebacks.push_back(
            {{"force", t.Force}, {"unbonded_length", t.UnbondedLength}, {"test_load", t.TestLoad}});
    j["tiebacks"] = tiebacks;
    j["required_embedment"] = r.RequiredEmbedment;
    j["tschebotarioff_depth"] = r.TschebotarioffDepth;
    j["ltb"] = {{"lb", r.Lb},
                {"cb", r.Cb},
                {"ry", r.Ry},
                {"iy", r.Iy},
                {"ho", r.Ho},
                {"j", r.J},
                {"rts", r.Rts},
                {"lp", r.Lp},
                {"lr", r.Lr},
                {"fcr", r.FcrLTB},
                {"mn_over_omega", r.MnOverOmega}};
    j["axial"] = {
        {"p", r.P},     {"l", r.L},   {"k", r.K},          {"area", r.Area},
        {"klr", r.KLr}, {"fe", r.Fe}, {"fcr", r.FcrAxial}, {"pn_over_omega", r.PnOverOmega}};
    j["combined_utilization"] = r.CombinedUtilization;
    if (diagrams)
        j["diagrams"] = {{"loading", Points(diagrams->Loading)},
                         {"shear", Points(diagrams->Shear)},
                         {"moment", Points(diagrams->Moment)},
                         {"slope", Points(diagrams->Slope)},
                         {"deflection", Points(diagrams->Deflection)}};
    return j.dump(2) + "\n";
}

}  // namespace

int RunCalc(const QStringList& arguments) {
    return RunCommand("calc", [&] {
        QCommandLineParser parser;
        parser.setApplicationDescription(
            "Reads a project file into the analysis object of its tieback count, calculates it\n"
            "and prints every result of the Results page, with the page's number formats and\n"
            "units.");
        parser.addPositionalArgument("FILE.vlr", "The project file.");
        const QCommandLineOption catalogue(
            "catalogue", "Read the shape catalogue from PATH instead of the usual data.dat.",
            "PATH");
        const QCommandLineOption json("json", "Print one JSON object instead of text.");
        const QCommandLineOption withDiagrams(
            "diagrams",
            "Also print the five diagrams (loading, shear, moment, slope, deflection).");
        parser.addOptions({catalogue, json, withDiagrams});
        if (const int status = ParseCommandLine(parser, arguments, "calc", 1); status >= 0)
            return status;

        LoadedProject project =
            OpenProject(parser.positionalArguments().front(), parser.value(catalogue));
        CalculateProject(project);
        std::string text;
        GuardEngine([&] {
            const DesignResults results = CollectResults(*project.current);
            std::optional<DesignDiagrams> diagrams;
            if (parser.isSet(withDiagrams)) diagrams = CollectDiagrams(*project.current);
            const DesignDiagrams* d = diagrams ? &*diagrams : nullptr;
            text = parser.isSet(json) ? ResultsJson(results, d) : ResultsText(results, d);
        });
        std::cout << text << std::flush;
        return std::cout ? int{kExitSuccess} : int{kExitFailure};
    });
}
