// tessaline-cli batch: calculates many designs in one process, for parametric studies. Each input
// line is one JSON object naming a project file or a tieback count and unit system (the defaults
// of a new project), with optional overrides of its inputs; each design gives one output line,
// its results or why it has none. The catalogue is read once, the lines are streamed, and a bad
// line is answered with an error line and never stops the run.

#include <sys/types.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "beam_shapes.h"
#include "cli_session.h"
#include "commands.h"
#include "design_results.h"
#include "results_json.h"
#include "wall_analysis.h"

namespace {

using Json = nlohmann::json;

// A line that gives no design; its message is the error of its output line.
class BadLine : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The inputs a line may override, by the names the Tieback Parameters page shows; each one is
// the field of the project record with the same meaning, so that it applies to the counts the
// file layout gives it. The shape is given by its designation.
struct Override {
    const char* key;
    ProjectFieldId field;
};
constexpr Override kOverrides[] = {
    {"a", ProjectFieldId::A},
    {"b", ProjectFieldId::B},
    {"c", ProjectFieldId::C},
    {"d", ProjectFieldId::D},
    {"e", ProjectFieldId::E},
    {"x1", ProjectFieldId::X1},
    {"x2", ProjectFieldId::X2},
    {"w0", ProjectFieldId::W0},
    {"w1", ProjectFieldId::W1},
    {"w2", ProjectFieldId::W2},
    {"w3", ProjectFieldId::W3},
    {"E", ProjectFieldId::ElasticModulus},
    {"fy", ProjectFieldId::YieldStress},
    {"max_deflection", ProjectFieldId::MaxDeflection},
    {"shape", ProjectFieldId::ShapeIndex},
    {"angle1", ProjectFieldId::Angle1},
    {"angle2", ProjectFieldId::Angle2},
    {"angle3", ProjectFieldId::Angle3},
    {"angle4", ProjectFieldId::Angle4},
    {"Lb", ProjectFieldId::Lb},
    {"Cb", ProjectFieldId::Cb},
    {"P", ProjectFieldId::AxialLoad},
    {"L", ProjectFieldId::UnbracedLength},
    {"K", ProjectFieldId::K},
};

const ProjectField& LayoutOf(ProjectFieldId id) {
    for (const ProjectField& f : kProjectLayout)
        if (f.Id == id) return f;
    throw std::logic_error("a field missing from the project layout");
}

std::string LevelsText(int32_t countIndex) {
    return std::to_string(countIndex + 1) +
           (countIndex == 0 ? " tieback level" : " tieback levels");
}

// What the run keeps for every line: the catalogue, the four analysis objects (each line's
// record sets every input of the object of its count), and the designations of both tables.
class BatchSession {
  public:
    explicit BatchSession(const std::string& cataloguePath)
        : catalogue_(LoadCliCatalogue(cataloguePath)),
          models_(NewProjectModels(catalogue_.ShapesUS.get(), catalogue_.ShapesSI.get())) {}

    // The record of a line's design, its inputs overridden.
    ProjectRecord RecordOf(const Json& line) {
        if (!line.is_object()) throw BadLine("a line must be a JSON object");
        for (const auto& [key, value] : line.items())
            if (key != "id" && key != "file" && key != "levels" && key != "units" &&
                key != "inputs")
                throw BadLine("unknown key \"" + key + "\"");
        const bool hasFile = line.contains("file"), hasLevels = line.contains("levels");
        if (hasFile == hasLevels)
            throw BadLine("a line names either \"file\" or \"levels\" (with \"units\")");
        ProjectRecord record;
        if (hasFile) {
            if (line.contains("units"))
                throw BadLine("\"units\" goes with \"levels\"; a file has its own");
            const Json& file = line.at("file");
            if (!file.is_string()) throw BadLine("\"file\" must be a file name");
            record = ReadProjectFile(file.get<std::string>());
        } else {
            record =
                DefaultsOf(line.at("levels"), line.contains("units") ? &line.at("units") : nullptr);
        }
        if (line.contains("inputs")) ApplyOverrides(line.at("inputs"), record);
        return record;
    }

    // Calculates the record's design and reads its results; raises the engine's error for a
    // design the input rules refuse or a calculation that fails.
    DesignResults Calculate(const ProjectRecord& record) {
        tTieback_Level1& model = ApplyProject(record, models_);
        model.Calculate();
        return ResultsOf(model);
    }

  private:
    const ProjectRecord& DefaultsOf(const Json& levels, const Json* units) {
        const int count = levels.is_number_integer() ? levels.get<int>() : 0;
        if (count < 1 || count > 4) throw BadLine("\"levels\" must be 1, 2, 3 or 4");
        bool si = false;
        if (units) {
            const std::string text = units->is_string() ? units->get<std::string>() : "";
            if (text != "us" && text != "si") throw BadLine("\"units\" must be \"us\" or \"si\"");
            si = text == "si";
        }
        std::optional<ProjectRecord>& cached = defaults_[si ? 1 : 0][count - 1];
        if (!cached) cached = NewProjectRecord(count, si);
        return *cached;
    }

    void ApplyOverrides(const Json& inputs, ProjectRecord& record) {
        if (!inputs.is_object()) throw BadLine("\"inputs\" must be an object");
        for (const auto& [key, value] : inputs.items()) {
            const Override* found = nullptr;
            for (const Override& o : kOverrides)
                if (key == o.key) found = &o;
            if (!found) throw BadLine("unknown input \"" + key + "\"");
            const ProjectField& field = LayoutOf(found->field);
            if (field.FirstCountIndex > record.CountIndex)
                throw BadLine("input \"" + key + "\" does not apply to " +
                              LevelsText(record.CountIndex));
            if (found->field == ProjectFieldId::ShapeIndex) {
                if (!value.is_string())
                    throw BadLine("input \"shape\" must be a designation such as \"HP10X42\"");
                record.ShapeIndex = ShapeIndexOf(value.get<std::string>(), record.UnitSystem);
            } else {
                if (!value.is_number()) throw BadLine("input \"" + key + "\" must be a number");
                record.*std::get<double ProjectRecord::*>(field.Member) = value.get<double>();
            }
        }
    }

    // The catalogue row of a designation in the table of the design's unit system.
    int ShapeIndexOf(const std::string& designation, uint8_t units) {
        const bool si = units == kUnitsSI;
        std::unordered_map<std::string, int>& rows = designations_[si ? 1 : 0];
        if (rows.empty()) {
            const tBeamShapes& list = si ? *catalogue_.ShapesSI : *catalogue_.ShapesUS;
            for (int i = 0; i < list.Count(); ++i)
                rows.emplace(VariantToText(list.Items(i)->GetColumn(tBeamShape::kDesignation), '.'),
                             i);
        }
        const auto found = rows.find(designation);
        if (found == rows.end())
            throw BadLine("no shape \"" + designation + "\" in the " + (si ? "SI" : "US") +
                          " catalogue");
        return found->second;
    }

    Catalogue catalogue_;
    ProjectModels models_;
    std::optional<ProjectRecord> defaults_[2][4];           // [si][count index]
    std::unordered_map<std::string, int> designations_[2];  // [si]: designation -> row
};

// A number in the shortest text that reads back to it, with ".".
std::string Number(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The id as a CSV field: a string as it is, none as nothing, anything else as its JSON text.
std::string CsvId(const Json& id) {
    if (id.is_null()) return {};
    return CsvField(id.is_string() ? id.get<std::string>() : id.dump());
}

// The columns of the CSV table: the main results of a design, each with its unit.
struct CsvColumn {
    std::string name;
    Quantity kind;  // Quantity::None: no unit in the header
    std::function<std::string(const DesignResults&)> value;
};

std::vector<CsvColumn> CsvColumns() {
    using R = const DesignResults&;
    auto measure = [](Measure DesignResults::*m) {
        return [m](R r) { return Number((r.*m).Value); };
    };
    auto flag = [](bool DesignResults::*b) {
        return [b](R r) { return std::string(r.*b ? "1" : "0"); };
    };
    std::vector<CsvColumn> columns{
        {"levels", Quantity::None, [](R r) { return std::to_string(r.Levels); }},
        {"units", Quantity::None,
         [](R r) { return std::string(r.UnitSystem == kUnitsSI ? "si" : "us"); }},
        {"shape", Quantity::None, [](R r) { return CsvField(r.Shape.value_or("")); }},
    };
    for (std::size_t i = 0; i < 5; ++i)
        columns.push_back({"reaction_" + std::to_string(i + 1), Quantity::Force, [i](R r) {
                               return i < r.Reactions.size() ? Number(r.Reactions[i].Value)
                                                             : std::string();
                           }});
    const std::pair<const char*, Extreme DesignResults::*> extremes[] = {
        {"max_shear", &DesignResults::MaxShear},
        {"max_moment", &DesignResults::MaxMoment},
        {"max_deflection", &DesignResults::MaxDeflection}};
    const DesignResults kinds;
    for (const auto& extreme : extremes) {
        const char* name = extreme.first;
        const Extreme DesignResults::*e = extreme.second;  // a lambda cannot capture a binding
        columns.push_back(
            {name, (kinds.*e).Value.Kind, [e](R r) { return Number((r.*e).Value.Value); }});
        columns.push_back({std::string(name) + "_at", Quantity::Length,
                           [e](R r) { return Number((r.*e).At.Value); }});
    }
    columns.insert(
        columns.end(),
        {{"required_aw", Quantity::Area, measure(&DesignResults::RequiredAw)},
         {"shear_adequate", Quantity::None, flag(&DesignResults::ShearAdequate)},
         {"required_zx", Quantity::Modulus, measure(&DesignResults::RequiredZx)},
         {"bending_adequate", Quantity::None, flag(&DesignResults::BendingAdequate)},
         {"deflection_ratio", Quantity::None, [](R r) { return Number(r.DeflectionRatio); }},
         {"deflection_adequate", Quantity::None, flag(&DesignResults::DeflectionAdequate)}});
    for (std::size_t i = 0; i < 4; ++i)
        columns.push_back({"tieback_force_" + std::to_string(i + 1), Quantity::Force, [i](R r) {
                               return i < r.Tiebacks.size() ? Number(r.Tiebacks[i].Force.Value)
                                                            : std::string();
                           }});
    columns.insert(
        columns.end(),
        {{"required_embedment", Quantity::Length, measure(&DesignResults::RequiredEmbedment)},
         {"tschebotarioff_depth", Quantity::Length, measure(&DesignResults::TschebotarioffDepth)},
         {"combined_utilization", Quantity::None,
          [](R r) { return Number(r.CombinedUtilization); }}});
    return columns;
}

// "max_shear (kip or kN)": the unit of each system, once when they agree.
std::string CsvHeader(const std::vector<CsvColumn>& columns) {
    std::string header = "id";
    for (const CsvColumn& c : columns) {
        const std::string us = UnitText(c.kind, kUnitsUS), si = UnitText(c.kind, kUnitsSI);
        header += "," + c.name;
        if (!us.empty()) header += " (" + us + (si == us ? "" : " or " + si) + ")";
    }
    return header + ",error\n";
}

// Where the answers go: one JSON line, or one CSV row, per design.
class BatchOutput {
  public:
    explicit BatchOutput(bool csv) : csv_(csv) {
        if (csv_) {
            columns_ = CsvColumns();
            Write(CsvHeader(columns_));
        }
    }

    void Results(const Json& id, const DesignResults& results) {
        if (!csv_) {
            // One buffer for every line: after the first few it never allocates again.
            line_.clear();
            line_ += "{\"id\":";
            AppendId(id);
            line_ += ",\"results\":";
            JsonWriter json(line_, -1, kReplaceInvalid);
            WriteResults(json, results, nullptr);
            line_ += "}\n";
            Write(line_);
            return;
        }
        std::string row = CsvId(id);
        for (const CsvColumn& c : columns_) row += "," + c.value(results);
        Write(row + ",\n");
    }

    void Error(const Json& id, const std::string& message) {
        if (!csv_)
            Write("{\"id\":" + Dump(id) + ",\"error\":" + Dump(Json(message)) + "}\n");
        else
            Write(CsvId(id) + std::string(columns_.size(), ',') + "," + CsvField(message) + "\n");
    }

    // False once stdout refused a write (a full disk): the run stops, and RunCommand says why.
    bool Good() const { return !std::ferror(stdout); }

  private:
    // A message may quote a file name that is not UTF-8: such bytes become U+FFFD.
    static constexpr auto kReplaceInvalid = Json::error_handler_t::replace;

    template <class J>
    static std::string Dump(const J& json) {
        return json.dump(-1, ' ', false, kReplaceInvalid);
    }
    // The id as dump writes it; a number or a plain string, the usual ids, without a tree.
    void AppendId(const Json& id) {
        JsonWriter json(line_, -1, kReplaceInvalid);
        const bool isUnsigned = id.is_number_unsigned();
        if (isUnsigned && id.get<uint64_t>() <= uint64_t{INT64_MAX})
            json.Integer(static_cast<int64_t>(id.get<uint64_t>()));
        else if (id.is_number_integer() && !isUnsigned)
            json.Integer(id.get<int64_t>());
        else if (id.is_string())
            json.String(id.get_ref<const std::string&>());
        else
            line_ += Dump(id);
    }
    static void Write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

    bool csv_;
    std::vector<CsvColumn> columns_;
    std::string line_;
};

bool Blank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

int RunBatch(int argc, const char* const* argv) {
    return RunCommand("batch", [&] {
        const CommandDefinition definition{
            "batch",
            "Calculates one design per input line and writes one line per design, in the order\n"
            "read. An input line is a JSON object, either\n"
            "  {\"id\": 7, \"file\": \"wall.vlr\"}            a project file, or\n"
            "  {\"id\": 8, \"levels\": 2, \"units\": \"si\"}    the defaults of a new project\n"
            "(units us by default), with optional \"inputs\" overriding inputs by name:\n"
            "  a b c d e x1 x2 w0 w1 w2 w3 E fy max_deflection shape angle1 angle2 angle3\n"
            "  angle4 Lb Cb P L K\n"
            "in the design's units; shape by designation, e.g. {\"shape\": \"HP10X42\"}. An input\n"
            "the tieback count lacks (d for two levels) is refused. The id may be any JSON value.\n"
            "Each output line is {\"id\": ..., \"results\": {...}} with the object calc --json\n"
            "prints, or {\"id\": ..., \"error\": \"...\"} for a line that gives no design or a\n"
            "design that cannot be calculated; such a line does not stop the run. Exit status 0\n"
            "once every line was read, 1 when the input or the catalogue cannot be read.",
            {kCatalogueOption,
             {"csv", nullptr,
              "Write a CSV table of the main results instead: a header row with the units "
              "(US or SI, as the units column says), then one row per design; a design without "
              "results has only its id and the error column."}},
            "LINES.jsonl",
            "The file of input lines (default, or \"-\": the standard input).",
            0,
            1};
        const std::optional<CommandLine> line = ParseCommandLine(definition, argc, argv);
        if (!line) return int{kExitSuccess};

        const std::string inputName =
            line->Positionals().empty() ? std::string("-") : line->Positionals().front();
        const bool fromStdin = inputName == "-";
        std::unique_ptr<FILE, int (*)(FILE*)> input(
            fromStdin ? stdin : std::fopen(inputName.c_str(), "r"),
            fromStdin ? [](FILE*) { return 0; } : &std::fclose);
        if (!input)
            throw CliError(kExitFailure, "cannot read " + inputName + ": " + std::strerror(errno));
        BatchSession session(line->Value("catalogue"));
        BatchOutput output(line->IsSet("csv"));

        // One line at a time: memory follows the longest line, not the number of lines.
        char* buffer = nullptr;
        std::size_t capacity = 0;
        const std::unique_ptr<char*, void (*)(char**)> release(&buffer,
                                                               [](char** b) { std::free(*b); });
        errno = 0;
        for (ssize_t length;
             output.Good() && (length = ::getline(&buffer, &capacity, input.get())) >= 0;) {
            const std::string_view text(buffer, static_cast<std::size_t>(length));
            if (Blank(text)) continue;
            Json id;
            try {
                const Json parsed = Json::parse(text);
                if (parsed.is_object() && parsed.contains("id")) id = parsed.at("id");
                const ProjectRecord record = session.RecordOf(parsed);
                output.Results(id, session.Calculate(record));
            } catch (const Json::parse_error& e) {
                // "[json.exception.parse_error.101] parse error at ...": the tag says nothing.
                const std::string what = e.what();
                output.Error(id, "not JSON: " + what.substr(what.find("] ") + 2));
            } catch (const std::exception& e) {
                // A bad line, a file that cannot be read, a design refused or failed.
                output.Error(id, e.what());
            }
        }
        if (std::ferror(input.get()))
            throw CliError(kExitFailure, "cannot read " + inputName + ": " + std::strerror(errno));
        return int{kExitSuccess};
    });
}
