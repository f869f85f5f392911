#include "results_text.h"

#include <iomanip>
#include <sstream>

#include "number_format.h"
#include "results_json.h"

namespace {

constexpr int kLabelWidth = 30;
constexpr int kValueWidth = 12;

// Scripts read the text: "." whatever the locale.
std::string Text(const Measure& m) {
    return ValueText(m, '.');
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

std::string Verdict(bool adequate, const char* text) {
    return adequate ? text : "Choose another shape";
}

}  // namespace

std::string ResultsText(const DesignResults& r, const DesignDiagrams* diagrams,
                        const std::string& catalogue) {
    const uint8_t units = r.UnitSystem;
    auto unit = [units](const Measure& m) -> std::string { return UnitText(m.Kind, units); };
    std::ostringstream out;
    out << r.Levels << (r.Levels == 1 ? " tieback level" : " tieback levels") << ", shape "
        << r.Shape.value_or("(none)") << "\n";
    if (!catalogue.empty()) out << "Shape catalogue " << catalogue << "\n";
    out << '\n';

    out << "Reactions\n";
    for (std::size_t i = 0; i < r.Reactions.size(); ++i)
        Row(out, "Reaction " + std::to_string(i + 1), Text(r.Reactions[i]), unit(r.Reactions[i]));
    out << '\n';

    auto extreme = [&](const char* label, const Extreme& e) {
        out << std::left << std::setw(kLabelWidth) << label << ExtremeText(e, units, '.') << '\n';
    };
    extreme("Maximum Shear", r.MaxShear);
    extreme("Maximum Moment", r.MaxMoment);
    extreme("Maximum Deflection", r.MaxDeflection);
    out << '\n';

    out << "Design\n";
    Row(out, "Required Aw", Text(r.RequiredAw), unit(r.RequiredAw),
        Verdict(r.ShearAdequate, "Adequate for Shear"));
    Row(out, "Required Zx", Text(r.RequiredZx), unit(r.RequiredZx),
        Verdict(r.BendingAdequate, "Adequate for Bending"));
    Row(out, "Utilized Ix", FormatPercent(r.DeflectionRatio), "",
        Verdict(r.DeflectionAdequate, "Adequate for Deflection"));
    out << "  " << std::setw(kLabelWidth - 2) << "";
    for (std::size_t i = 0; i < r.Tiebacks.size(); ++i)
        out << std::right << std::setw(kValueWidth) << "R" + std::to_string(i + 1);
    out << '\n';
    auto tiebackRow = [&](const char* label, Measure TiebackResult::*field) {
        out << "  " << std::left << std::setw(kLabelWidth - 2) << label << std::right;
        for (const TiebackResult& t : r.Tiebacks) out << std::setw(kValueWidth) << Text(t.*field);
        out << "  " << unit(TiebackResult{}.*field) << '\n';
    };
    tiebackRow("Tieback Force", &TiebackResult::Force);
    tiebackRow("Unbonded Tieback Length", &TiebackResult::UnbondedLength);
    tiebackRow("Test Load", &TiebackResult::TestLoad);
    out << '\n';

    Row(out, "Required Embedment", Text(r.RequiredEmbedment), unit(r.RequiredEmbedment), {}, false);
    Row(out, "Tschebotarioff Check", Text(r.TschebotarioffDepth), unit(r.TschebotarioffDepth), {},
        false);
    out << '\n';

    struct Line {
        const char* label;
        const Measure& value;
    };
    auto lines = [&](std::initializer_list<Line> rows) {
        for (const Line& l : rows) Row(out, l.label, Text(l.value), unit(l.value));
    };
    out << "Lateral Torsional Buckling Check\n";
    lines({{"Lb", r.Lb},
           {"Cb", r.Cb},
           {"ry", r.Ry},
           {"Iy", r.Iy},
           {"ho", r.Ho},
           {"J", r.J},
           {"rts", r.Rts},
           {"Lp", r.Lp},
           {"Lr", r.Lr},
           {"Fcr", r.FcrLTB},
           {"Mn/Q", r.MnOverOmega}});
    out << '\n';

    out << "Axially-Loaded Member Check\n";
    lines({{"P", r.P},
           {"L", r.L},
           {"K", r.K},
           {"A", r.Area},
           {"KL/r", r.KLr},
           {"Fe", r.Fe},
           {"Fcr", r.FcrAxial},
           {"Pn/Q", r.PnOverOmega}});
    out << '\n';

    Row(out, "Combined forces utilization", FormatPercent(r.CombinedUtilization), {}, {}, false);

    if (diagrams) {
        for (const DiagramSection& s : kDiagramSections) {
            out << '\n' << DepthCaption(units) << '\t' << DiagramCaption(s.id, units) << '\n';
            for (const DiagramPoint& p : (diagrams->*s.diagram).Points)
                out << FormatGeneral(p.X, 15, '.') << '\t' << FormatGeneral(p.Value, 15, '.')
                    << '\n';
        }
    }
    return out.str();
}
