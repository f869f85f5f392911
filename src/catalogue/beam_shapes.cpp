#include "beam_shapes.h"

#include <charconv>
#include <clocale>
#include <cstdlib>

#include "misc.h"

char LocaleDecimalSeparator() {
    const std::lconv* lc = std::localeconv();
    return (lc && lc->decimal_point && lc->decimal_point[0]) ? lc->decimal_point[0] : '.';
}

std::string VariantToText(const Variant& v, char sep) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, *d);
        std::string text(buf, r.ptr);
        for (char& c : text)
            if (c == '.') c = sep;
        return text;
    }
    return {};
}

double VariantToDouble(const Variant& v, char sep) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
    const auto* s = std::get_if<std::string>(&v);
    if (!s) throw ConversionError("Could not convert variant of type (Null) into type (Double)");
    std::string text = *s;
    // Trim the blanks a text conversion tolerates.
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    bool bad = text.empty();
    if (sep != '.') {
        for (char& c : text) {
            if (c == '.')
                bad = true;
            else if (c == sep)
                c = '.';
        }
    }
    double value = 0;
    if (!bad) {
        const char* begin = text.data();
        if (*begin == '+') ++begin;
        const auto r = std::from_chars(begin, text.data() + text.size(), value);
        bad = r.ec != std::errc() || r.ptr != text.data() + text.size();
    }
    if (bad) throw ConversionError("'" + *s + "' is not a valid floating point value");
    return value;
}

Variant tBeamShape::GetColumn(int index) const {
    if (index < 0 || index >= kColumnCount) return std::monostate{};
    return columns_[index];
}

double tBeamShape::GetNumber(int index) const {
    return VariantToDouble(GetColumn(index), sep_);
}

double tBeamShape::GetWebArea() const {
    auto readOrZero = [this](int col) {
        try {
            return static_cast<long double>(GetNumber(col));
        } catch (const ConversionError&) {
            return 0.0L;
        }
    };
    return AbsorbErrors([&] { return readOrZero(kDepth) * readOrZero(kWebThickness); });
}

double tBeamShape::GetIx() const {
    return AbsorbErrors([&] { return GetNumber(kIx); });
}

double tBeamShape::GetHo() const {
    return AbsorbErrors(
        [&] { return static_cast<long double>(GetNumber(kDepth)) - GetNumber(kFlangeThickness); });
}

void tBeamShapes::AddRow(const Variant* values, int high, char sep) {
    auto row = std::make_unique<tBeamShape>(sep);
    const int n = std::min(high + 1, tBeamShape::kColumnCount);
    for (int i = 0; i < n; ++i) {
        if (i < 3) {
            row->Columns()[i] = values[i];
        } else {
            std::string s = VariantToText(values[i], sep);
            for (char& c : s)
                if (c == ',') c = sep;
            row->Columns()[i] = std::move(s);
        }
    }
    shapes_.push_back(std::move(row));
}

const tBeamShape* tBeamShapes::Items(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return shapes_[index].get();
}
