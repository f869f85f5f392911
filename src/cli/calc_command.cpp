// tessaline-cli calc: calculates a project and prints what the Results page shows.

#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

#include "cli_session.h"
#include "command_line.h"
#include "commands.h"
#include "design_results.h"
#include "number_format.h"
#include "results_json.h"

namespace {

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

// "27.4 kip at 4.00 ft": the value with its unit, then the depth with its unit.
std::string ExtremeText(const Extreme& e, int valuePrecision, int valueDecimals, uint8_t units) {
    return F(e.Value.Value, valuePrecision, valueDecimals) + " " + UnitText(e.Value.Kind, units) +
           " at " + F(e.At.Value, 7, 2) + " " + UnitText(e.At.Kind, units);
}

std::string Verdict(bool adequate, const char* text) {
    return adequate ? text : "Choose another shape";
}

std::string Percent100(double utilization) {
    return F(static_cast<double>(static_cast<long double>(utilization) * 100), 7, 0) + "%";
}

std::string ResultsText(const DesignResults& r, const DesignDiagrams* diagrams,
                        const std::string& catalogue) {
    const uint8_t units = r.UnitSystem;
    auto unit = [units](const Measure& m) -> std::string { return UnitText(m.Kind, units); };
    std::ostringstream out;
    out << r.Levels << (r.Levels == 1 ? " tieback level" : " tieback levels") << ", shape "
        << r.Shape.value_or("(none)") << "\n";
    out << "Shape catalogue " << catalogue << "\n\n";

    out << "Reactions\n";
    for (std::size_t i = 0; i < r.Reactions.size(); ++i)
        Row(out, "Reaction " + std::to_string(i + 1), F(r.Reactions[i].Value, 7, 2),
            unit(r.Reactions[i]));
    out << '\n';

    auto extreme = [&](const char* label, const std::string& text) {
        out << std::left << std::setw(kLabelWidth) << label << text << '\n';
    };
    extreme("Maximum Shear", ExtremeText(r.MaxShear, 7, 1, units));
    extreme("Maximum Moment", ExtremeText(r.MaxMoment, 7, 1, units));
    extreme("Maximum Deflection", ExtremeText(r.MaxDeflection, 9, 4, units));
    out << '\n';

    out << "Design\n";
    Row(out, "Required Aw", F(r.RequiredAw.Value, 7, 2), unit(r.RequiredAw),
        Verdict(r.ShearAdequate, "Adequate for Shear"));
    Row(out, "Required Zx", F(r.RequiredZx.Value, 7, 2), unit(r.RequiredZx),
        Verdict(r.BendingAdequate, "Adequate for Bending"));
    Row(out, "Utilized Ix", FormatPercent(r.DeflectionRatio), "",
        Verdict(r.DeflectionAdequate, "Adequate for Deflection"));
    out << "  " << std::setw(kLabelWidth - 2) << "";
    for (std::size_t i = 0; i < r.Tiebacks.size(); ++i)
        out << std::right << std::setw(kValueWidth) << "R" + std::to_string(i + 1);
    out << '\n';
    auto tiebackRow = [&](const char* label, Measure TiebackResult::*field) {
        out << "  " << std::left << std::setw(kLabelWidth - 2) << label << std::right;
        for (const TiebackResult& t : r.Tiebacks)
            out << std::setw(kValueWidth) << F((t.*field).Value, 7, 1);
        out << "  " << unit(TiebackResult{}.*field) << '\n';
    };
    tiebackRow("Tieback Force", &TiebackResult::Force);
    tiebackRow("Unbonded Tieback Length", &TiebackResult::UnbondedLength);
    tiebackRow("Test Load", &TiebackResult::TestLoad);
    out << '\n';

    Row(out, "Required Embedment", F(r.RequiredEmbedment.Value, 7, 2), unit(r.RequiredEmbedment),
        {}, false);
    Row(out, "Tschebotarioff Check", F(r.TschebotarioffDepth.Value, 7, 2),
        unit(r.TschebotarioffDepth), {}, false);
    out << '\n';

    // label, value, format: G for the inputs echoed, else F(7, decimals)
    struct Line {
        const char* label;
        const Measure& value;
        int decimals;  // -1: G
    };
    auto lines = [&](std::initializer_list<Line> rows) {
        for (const Line& l : rows)
            Row(out, l.label, l.decimals < 0 ? G(l.value.Value) : F(l.value.Value, 7, l.decimals),
                unit(l.value));
    };
    out << "Lateral Torsional Buckling Check\n";
    lines({{"Lb", r.Lb, -1},
           {"Cb", r.Cb, -1},
           {"ry", r.Ry, 2},
           {"Iy", r.Iy, 2},
           {"ho", r.Ho, 2},
           {"J", r.J, 2},
           {"rts", r.Rts, 1},
           {"Lp", r.Lp, 1},
           {"Lr", r.Lr, 1},
           {"Fcr", r.FcrLTB, 0},
           {"Mn/Q", r.MnOverOmega, 0}});
    out << '\n';

    out << "Axially-Loaded Member Check\n";
    lines({{"P", r.P, -1},
           {"L", r.L, -1},
           {"K", r.K, -1},
           {"A", r.Area, 1},
           {"KL/r", r.KLr, 1},
           {"Fe", r.Fe, 0},
           {"Fcr", r.FcrAxial, 0},
           {"Pn/Q", r.PnOverOmega, 0}});
    out << '\n';

    Row(out, "Combined forces utilization", Percent100(r.CombinedUtilization), {}, {}, false);

    if (diagrams) {
        for (const DiagramSection& s : kDiagramSections) {
            out << '\n' << DepthCaption(units) << '\t' << DiagramCaption(s.id, units) << '\n';
            for (const DiagramPoint& p : (diagrams->*s.diagram).Points)
                out << G(p.X) << '\t' << G(p.Value) << '\n';
        }
    }
    return out.str();
}

}  // namespace

int RunCalc(int argc, const char* const* argv) {
    return RunCommand("calc", [&] {
        const CommandDefinition definition{
            "calc",
            "Reads a project file into the analysis object of its tieback count, calculates it\n"
            "and prints every result of the Results page, with the page's number formats and\n"
            "units.",
            {kCatalogueOption,
             {"json", nullptr, "Print one JSON object instead of text."},
             {"diagrams", nullptr,
              "Also print the five diagrams (loading, shear, moment, slope, deflection)."}},
            "FILE.vlr",
            "The project file.",
            1,
            1};
        const std::optional<CommandLine> line = ParseCommandLine(definition, argc, argv);
        if (!line) return int{kExitSuccess};

        LoadedProject project = OpenProject(line->Positionals().front(), line->Value("catalogue"));
        CalculateProject(project);
        std::string text;
        GuardEngine([&] {
            const DesignResults results = ResultsOf(*project.current);
            std::optional<DesignDiagrams> diagrams;
            if (line->IsSet("diagrams")) diagrams = DiagramsOf(*project.current);
            const DesignDiagrams* d = diagrams ? &*diagrams : nullptr;
            // The catalogue the shape came from, by its full path.
            const std::string& catalogue = project.catalogue->ShapesUS->FileName();
            if (line->IsSet("json")) {
                JsonWriter json(text, 2, JsonWriter::ErrorHandler::replace);
                WriteResults(json, results, d, &catalogue);
                text += '\n';
            } else {
                text = ResultsText(results, d, catalogue);
            }
        });
        std::cout << text << std::flush;
        return std::cout ? int{kExitSuccess} : int{kExitFailure};
    });
}
