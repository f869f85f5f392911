#include "results_json.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

void JsonWriter::NewLine(int depth) {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth * indent_), ' ');
}

// Inside an array each value is an element; inside an object the key placed it already.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ == 0) return;
    if (!empty_[depth_ - 1]) out_ += ',';
    empty_[depth_ - 1] = false;
    if (indent_ >= 0) NewLine(depth_);
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    out_ += '"';
    out_ += key;
    out_ += indent_ >= 0 ? "\": " : "\":";
    afterKey_ = true;
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    if (depth_ == kMaxDepth) throw std::logic_error("JSON nested too deep for the writer");
    out_ += bracket;
    empty_[depth_++] = true;
}

void JsonWriter::Close(char bracket) {
    --depth_;
    // An empty object or array stays "{}" or "[]" on one line, as dump writes it.
    if (indent_ >= 0 && !empty_[depth_]) NewLine(depth_);
    out_ += bracket;
}

void JsonWriter::Number(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        out_ += "null";
        return;
    }
    // The same conversion dump uses, so that every digit and exponent form agrees with it.
    char buffer[64];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, static_cast<std::size_t>(end - buffer));
}

void JsonWriter::Integer(int64_t value) {
    BeforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::String(const std::string& text) {
    BeforeValue();
    // Printable ASCII without a quote or backslash is written as it is; anything else (control
    // characters, UTF-8, bytes that are not UTF-8) is left to the library's own escaping.
    for (const char c : text)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            out_ += nlohmann::json(text).dump(-1, ' ', false, invalidUtf8_);
            return;
        }
    out_ += '"';
    out_ += text;
    out_ += '"';
}

namespace {

void WritePoint(JsonWriter& w, const Extreme& e) {
    w.BeginObject();
    w.Key("x");
    w.Number(e.At.Value);
    w.Key("value");
    w.Number(e.Value.Value);
    w.EndObject();
}

void WriteMembers(JsonWriter& w, std::initializer_list<std::pair<const char*, double>> members) {
    w.BeginObject();
    for (const auto& [key, value] : members) {
        w.Key(key);
        w.Number(value);
    }
    w.EndObject();
}

}  // namespace

void WriteResults(JsonWriter& w, const DesignResults& r, const DesignDiagrams* diagrams,
                  const std::string* catalogue) {
    w.BeginObject();
    w.Key("levels");
    w.Integer(r.Levels);
    w.Key("unit_system");
    w.Integer(r.UnitSystem);
    w.Key("shape");
    if (r.Shape)
        w.String(*r.Shape);
    else
        w.Null();
    if (catalogue) {
        w.Key("catalogue");
        w.String(*catalogue);
    }
    w.Key("point_count");
    w.Integer(r.PointCount);
    w.Key("reactions");
    w.BeginArray();
    for (const Measure& m : r.Reactions) w.Number(m.Value);
    w.EndArray();
    w.Key("max_shear");
    WritePoint(w, r.MaxShear);
    w.Key("max_moment");
    WritePoint(w, r.MaxMoment);
    w.Key("max_deflection");
    WritePoint(w, r.MaxDeflection);
    w.Key("required_aw");
    w.Number(r.RequiredAw.Value);
    w.Key("shear_adequate");
    w.Bool(r.ShearAdequate);
    w.Key("required_zx");
    w.Number(r.RequiredZx.Value);
    w.Key("bending_adequate");
    w.Bool(r.BendingAdequate);
    w.Key("deflection_ratio");
    w.Number(r.DeflectionRatio);
    w.Key("deflection_adequate");
    w.Bool(r.DeflectionAdequate);
    w.Key("tiebacks");
    w.BeginArray();
    for (const TiebackResult& t : r.Tiebacks)
        WriteMembers(w, {{"force", t.Force.Value},
                         {"unbonded_length", t.UnbondedLength.Value},
                         {"test_load", t.TestLoad.Value}});
    w.EndArray();
    w.Key("required_embedment");
    w.Number(r.RequiredEmbedment.Value);
    w.Key("tschebotarioff_depth");
    w.Number(r.TschebotarioffDepth.Value);
    w.Key("ltb");
    WriteMembers(w, {{"lb", r.Lb.Value},
                     {"cb", r.Cb.Value},
                     {"ry", r.Ry.Value},
                     {"iy", r.Iy.Value},
                     {"ho", r.Ho.Value},
                     {"j", r.J.Value},
                     {"rts", r.Rts.Value},
                     {"lp", r.Lp.Value},
                     {"lr", r.Lr.Value},
                     {"fcr", r.FcrLTB.Value},
                     {"mn_over_omega", r.MnOverOmega.Value}});
    w.Key("axial");
    WriteMembers(w, {{"p", r.P.Value},
                     {"l", r.L.Value},
                     {"k", r.K.Value},
                     {"area", r.Area.Value},
                     {"klr", r.KLr.Value},
                     {"fe", r.Fe.Value},
                     {"fcr", r.FcrAxial.Value},
                     {"pn_over_omega", r.PnOverOmega.Value}});
    w.Key("combined_utilization");
    w.Number(r.CombinedUtilization);
    if (diagrams) {
        w.Key("diagrams");
        w.BeginObject();
        for (const DiagramSection& s : kDiagramSections) {
            w.Key(s.key);
            w.BeginArray();
            for (const DiagramPoint& p : (diagrams->*s.diagram).Points) {
                w.BeginArray();
                w.Number(p.X);
                w.Number(p.Value);
                w.EndArray();
            }
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndObject();
}
