#include "beam_shapes.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

#include "misc.h"
#include "table_records.h"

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

namespace {

// The cell as a number, or nullopt when it cannot be read; never throws.
std::optional<double> TryVariantToDouble(const Variant& v, char sep) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
    const auto* s = std::get_if<std::string>(&v);
    if (!s) return std::nullopt;
    // Trim the blanks a text conversion tolerates.
    const auto first = s->find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    std::string text = s->substr(first, s->find_last_not_of(" \t") - first + 1);
    if (sep != '.') {
        for (char& c : text) {
            if (c == '.') return std::nullopt;
            if (c == sep) c = '.';
        }
    }
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (*begin == '+') ++begin;
    double value = 0;
    const auto r = std::from_chars(begin, end, value);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

double VariantToDouble(const Variant& v, char sep) {
    if (const auto value = TryVariantToDouble(v, sep)) return *value;
    if (const auto* s = std::get_if<std::string>(&v))
        throw ConversionError("'" + *s + "' is not a valid floating point value");
    throw ConversionError("Could not convert variant of type (Null) into type (Double)");
}

tBeamShape::Cells& tBeamShape::Own() {
    if (cells_) return *cells_;
    cells_ = std::make_unique<Cells>();
    if (source_) {
        std::array<Variant, kColumnCount> cells;
        const int n = RecordCells(Record(), source_->realColumns, cells);
        source_ = nullptr;
        numbers_ = NumbersOnce();
        for (int i = 0; i < n; ++i) SetStoredCell(i, std::move(cells[i]));
    }
    return *cells_;
}

std::span<const unsigned char> tBeamShape::Record() const {
    return {source_->image->data() + recordOffset_, recordSize_};
}

// What SetStoredCell keeps of `raw`, as GetColumn gives it back: the first three cells as they
// are, later ones as text with the row's separator (a Null as the empty text).
static Variant StoredValue(int index, Variant raw, char sep) {
    if (index < 3) return raw;
    std::string text = VariantToText(raw, sep);
    if (!std::holds_alternative<double>(raw))
        for (char& c : text)
            if (c == ',') c = sep;
    return text;
}

const tBeamShape::Numbers* tBeamShape::NumbersOnce::Publish(std::unique_ptr<Numbers> made) const {
    Numbers* expected = nullptr;
    if (p_.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel,
                                   std::memory_order_acquire))
        return made.release();
    return expected;  // another thread's, published first; `made` is freed
}

const tBeamShape::Numbers& tBeamShape::DecodedNumbers() const {
    if (const Numbers* numbers = numbers_.Get()) return *numbers;
    auto made = std::make_unique<Numbers>();
    std::array<Variant, kColumnCount> cells;
    const int n = RecordCells(Record(), source_->realColumns, cells);
    for (int i = 0; i < n; ++i) {
        // A stored number reads as itself in every cell (its text round-trips), a Null in none.
        std::optional<double> value;
        if (const auto* d = std::get_if<double>(&cells[i]))
            value = *d;
        else if (!IsNull(cells[i]))
            value = TryVariantToDouble(StoredValue(i, std::move(cells[i]), sep_), sep_);
        if (value) {
            made->values[i] = *value;
            made->readable |= uint64_t{1} << i;
        }
    }
    return *numbers_.Publish(std::move(made));
}

Variant tBeamShape::GetColumn(int index) const {
    if (index < 0 || index >= kColumnCount) return std::monostate{};
    if (source_) {
        if (index >= source_->columns) return std::monostate{};  // never assigned
        return StoredValue(index, RecordCell(Record(), index, source_->realColumns), sep_);
    }
    if (!cells_) return std::monostate{};
    const Cells& c = *cells_;
    switch (c.kinds[index]) {
        case Kind::Unassigned:
            return std::monostate{};
        case Kind::Number:
            return c.numbers[index];
        case Kind::NumberText:
            return VariantToText(c.numbers[index], sep_);
        case Kind::EmptyText:
            return std::string();
        case Kind::Variant:
            break;
    }
    if (index < kHeadCells) return c.head[index];
    for (const auto& [column, value] : c.others)
        if (column == index) return value;
    return std::monostate{};
}

bool tBeamShape::Readable(int index, double& value) const {
    if (index < 0 || index >= kColumnCount) return false;
    if (source_) {
        const Numbers& numbers = DecodedNumbers();
        if (!(numbers.readable >> index & 1)) return false;
        value = numbers.values[index];
        return true;
    }
    if (!cells_ || !(cells_->readable >> index & 1)) return false;
    value = cells_->numbers[index];
    return true;
}

std::optional<double> tBeamShape::TryGetNumber(int index) const {
    if (double value; Readable(index, value)) return value;
    return std::nullopt;
}

void tBeamShape::SetKind(int index, Kind kind) {
    Cells& c = Own();
    if (c.kinds[index] == Kind::Variant && index >= kHeadCells)
        std::erase_if(c.others, [index](const auto& other) { return other.first == index; });
    c.kinds[index] = kind;
}

void tBeamShape::SetReadable(int index, std::optional<double> value) {
    Cells& c = Own();
    const uint64_t bit = uint64_t{1} << index;
    c.readable = value ? c.readable | bit : c.readable & ~bit;
    c.numbers[index] = value.value_or(0.0);
}

void tBeamShape::SetCell(int index, Variant cell) {
    if (index < 0 || index >= kColumnCount) return;
    SetReadable(index, TryVariantToDouble(cell, sep_));
    const auto* text = std::get_if<std::string>(&cell);
    if (IsNull(cell)) {
        SetKind(index, Kind::Unassigned);
    } else if (std::holds_alternative<double>(cell)) {
        SetKind(index, Kind::Number);
    } else if (text && text->empty()) {
        SetKind(index, Kind::EmptyText);
    } else {
        SetKind(index, Kind::Variant);
        if (index < kHeadCells)
            cells_->head[index] = std::move(cell);
        else
            cells_->others.emplace_back(static_cast<uint8_t>(index), std::move(cell));
    }
}

void tBeamShape::SetNumberText(int index, double value) {
    SetKind(index, Kind::NumberText);
    SetReadable(index, value);
}

void tBeamShape::SetEmptyText(int index) {
    SetKind(index, Kind::EmptyText);
    SetReadable(index, std::nullopt);
}

double tBeamShape::GetNumber(int index) const {
    if (double value; Readable(index, value)) return value;
    return VariantToDouble(GetColumn(index), sep_);  // raises the conversion error with its text
}

double tBeamShape::GetWebArea() const {
    auto readOrZero = [this](int col) {
        double value = 0.0;
        return static_cast<long double>(Readable(col, value) ? value : 0.0);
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

void tBeamShape::SetStoredCell(int index, Variant value) {
    if (index < 0 || index >= kColumnCount) return;
    if (index < kHeadCells) {
        SetCell(index, std::move(value));
    } else if (const auto* number = std::get_if<double>(&value)) {
        SetNumberText(index, *number);  // its text has no "," and reads back as this number
    } else if (IsNull(value)) {
        SetEmptyText(index);  // a Null's text
    } else {
        std::string s = VariantToText(value, sep_);
        for (char& c : s)
            if (c == ',') c = sep_;
        SetCell(index, std::move(s));
    }
}

void tBeamShapes::AddRow(const Variant* values, int high, char sep) {
    tBeamShape& row = AppendRow(sep);
    const int n = std::min(high + 1, tBeamShape::kColumnCount);
    for (int i = 0; i < n; ++i) row.SetStoredCell(i, values[i]);
}

void tBeamShapes::SetRecordSource(RecordSource source) {
    sources_.push_back(std::make_unique<const RecordSource>(std::move(source)));
}

void tBeamShapes::AppendRecord(uint32_t offset, uint32_t size, char sep) {
    if (sources_.empty()) throw std::logic_error("AppendRecord: the list has no record source.");
    shapes_.emplace_back(*sources_.back(), offset, size, sep);
}

const tBeamShape* tBeamShapes::Items(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &shapes_[index];
}
