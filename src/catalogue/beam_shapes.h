#pragma once
// The steel shape catalogue in memory: one row per shape, 49 cells each, and the list of rows.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

// A catalogue cell. monostate is Null (an unassigned cell or an SQL NULL).
using Variant = std::variant<std::monostate, long long, double, std::string>;

inline bool IsNull(const Variant& v) {
    return std::holds_alternative<std::monostate>(v);
}

// The decimal separator of the user's locale (the C library's current numeric locale).
char LocaleDecimalSeparator();

// The text of a cell: a number in shortest round-trip form with `sep` as decimal separator,
// a string as it is, Null as "".
std::string VariantToText(const Variant& v, char sep);

// A cell read as a number: text must use `sep` as its only decimal separator. Raises
// ConversionError for Null, an empty text or anything that is not a whole number literal.
double VariantToDouble(const Variant& v, char sep);

// Where the rows read straight from a database file find their cells: the file's bytes, which
// the lists made from one file share, and which columns of the row's table have REAL affinity.
struct RecordSource {
    std::shared_ptr<const std::vector<unsigned char>> image;
    int columns = 0;           // the fields of each record: later cells are unassigned
    uint64_t realColumns = 0;  // bit i: column i
};

class tBeamShape {
  public:
    static constexpr int kColumnCount = 49;

    // Column positions the system reads.
    enum Column {
        kDesignation = 0,
        kArea = 4,
        kDepth = 5,
        kWebThickness = 11,
        kFlangeThickness = 12,
        kIx = 29,
        kZx = 30,
        kSx = 31,
        kIy = 33,
        kRy = 36,
        kJ = 38,
    };

    // A row of unassigned cells, to be filled with SetCell and its kin.
    explicit tBeamShape(char decimalSeparator = '.') : sep_(decimalSeparator) {}
    // A row whose cells are those of the record of `size` bytes at `offset` in the source's
    // image, one the record decoder has checked; its cells are decoded when they are read.
    tBeamShape(const RecordSource& source, uint32_t offset, uint32_t size, char decimalSeparator)
        : source_(&source), recordOffset_(offset), recordSize_(size), sep_(decimalSeparator) {}

    // A row lives in its list: one read from a file refers to the list's copy of the file.
    tBeamShape(const tBeamShape&) = delete;
    tBeamShape& operator=(const tBeamShape&) = delete;
    tBeamShape(tBeamShape&&) noexcept = default;
    tBeamShape& operator=(tBeamShape&&) noexcept = default;

    // A copy of the cell, Null for an index outside 0..48.
    Variant GetColumn(int index) const;
    // The cell read as a number with the row's decimal separator; raises ConversionError.
    double GetNumber(int index) const;
    // The same, or nothing for a cell that is not a number (never raises).
    std::optional<double> TryGetNumber(int index) const;

    double GetWebArea() const;  // d × tw; a factor that cannot be read counts as 0
    double GetIx() const;       // 0 when the cell cannot be read
    double GetHo() const;       // d − tf; 0 when either cannot be read

    // Sets a cell; the list's AddRow fills a row this way.
    void SetCell(int index, Variant value);
    // Sets a cell as AddRow does: cells 0..2 keep their value, later cells become text with
    // every "," replaced by the row's decimal separator.
    void SetStoredCell(int index, Variant value);
    // SetStoredCell for a number or a Null, without a variant on the way (the query reader's
    // case; inline, as they are called for nearly every cell of a catalogue).
    void SetStoredNumber(int index, double value) {
        Cells& c = Own();
        if (index < kHeadCells || index >= kColumnCount || c.kinds[index] == Kind::Variant)
            return SetStoredCell(index, value);
        c.kinds[index] = Kind::NumberText;  // its text has no "," and reads back as this number
        c.numbers[index] = value;
        c.readable |= uint64_t{1} << index;
    }
    void SetStoredNull(int index) {
        Cells& c = Own();
        if (index < kHeadCells || index >= kColumnCount || c.kinds[index] == Kind::Variant)
            return SetStoredCell(index, std::monostate{});
        c.kinds[index] = Kind::EmptyText;  // a Null's text
        c.numbers[index] = 0.0;
        c.readable &= ~(uint64_t{1} << index);
    }

  private:
    // What a cell holds. Most cells of a catalogue are numbers or Nulls; they are kept as a
    // double and a kind, and only the other cells (texts, integers) as variants.
    enum class Kind : uint8_t {
        Unassigned,  // Null: never set, or set to Null
        Number,      // the double numbers[i]
        NumberText,  // the text of numbers[i]
        EmptyText,   // ""
        Variant,     // head[i] for the first three cells, else in others
    };
    static constexpr int kHeadCells = 3;

    // The cells of a row filled cell by cell.
    struct Cells {
        std::array<double, kColumnCount> numbers{};  // every readable cell as a number
        std::array<Kind, kColumnCount> kinds{};
        uint64_t readable = 0;  // bit i: cell i reads as a number
        // The first three cells keep the value they were given (the designation is a text).
        std::array<::Variant, kHeadCells> head{};
        std::vector<std::pair<uint8_t, ::Variant>> others;  // rare: a text or integer after them
    };

    // The row's own cells, made on the first change (a row read from a file first takes a copy
    // of every cell of its record).
    Cells& Own();
    // Every cell of a row as a number, as GetNumber reads it.
    struct Numbers {
        std::array<double, kColumnCount> values{};
        uint64_t readable = 0;  // bit i: cell i reads as a number, values[i]
    };

    // A row read from a file: its record.
    std::span<const unsigned char> Record() const;
    // A row read from a file: its cells as numbers. They are decoded from the record when the
    // first is read, as a design reads a few of one shape's cells many times. The rows of a
    // catalogue are shared by the threads of a shape search, so the decoded numbers are
    // published atomically, once; a thread that loses the race frees its own copy.
    const Numbers& DecodedNumbers() const;
    // Whether the cell reads as a number, `value` set to it when it does.
    bool Readable(int index, double& value) const;

    // Sets a cell to the text of a number from the database, with the row's decimal separator.
    // The text is made only when the cell is asked for: a number written in shortest
    // round-trip form reads back as the very same number, so the number is what is kept.
    void SetNumberText(int index, double value);
    // Sets a cell to the empty text, which reads as no number.
    void SetEmptyText(int index);
    void SetKind(int index, Kind kind);
    void SetReadable(int index, std::optional<double> value);

    // A row read from a file: its list's source and where its record lies in the image.
    const RecordSource* source_ = nullptr;
    uint32_t recordOffset_ = 0;
    uint32_t recordSize_ = 0;
    // Its cells as numbers, decoded when the first is read (see DecodedNumbers).
    class NumbersOnce {
      public:
        NumbersOnce() = default;
        NumbersOnce(NumbersOnce&& other) noexcept : p_(other.p_.exchange(nullptr)) {}
        NumbersOnce& operator=(NumbersOnce&& other) noexcept {
            delete p_.exchange(other.p_.exchange(nullptr));
            return *this;
        }
        ~NumbersOnce() { delete p_.load(); }
        const Numbers* Get() const { return p_.load(std::memory_order_acquire); }
        // Publishes `made` unless another thread was first; returns the one published.
        const Numbers* Publish(std::unique_ptr<Numbers> made) const;

      private:
        mutable std::atomic<Numbers*> p_{nullptr};
    };
    NumbersOnce numbers_;
    // A row filled cell by cell (none while it has no cell); kept apart so that a catalogue
    // read from a file takes a few dozen bytes a row.
    std::unique_ptr<Cells> cells_;
    char sep_;  // the separator AddRow wrote into the text cells
};

class tBeamShapes {
  public:
    tBeamShapes() = default;
    tBeamShapes(const tBeamShapes&) = delete;
    tBeamShapes& operator=(const tBeamShapes&) = delete;

    // Appends a row of values[0..high]. At most 49 cells are kept; cells 0..2 keep their value,
    // cells 3 onward become text with every "," replaced by the decimal separator.
    void AddRow(const Variant* values, int high, char decimalSeparator);
    void AddRow(const Variant* values, int high) { AddRow(values, high, LocaleDecimalSeparator()); }
    void AddRow(const std::vector<Variant>& values) {
        AddRow(values.data(), static_cast<int>(values.size()) - 1);
    }

    // Makes room for `rows` rows in all, so that appending them allocates nothing more.
    void Reserve(int rows) { shapes_.reserve(static_cast<std::size_t>(std::max(rows, 0))); }

    // Appends an empty row, to be filled cell by cell with SetStoredCell and its kin.
    tBeamShape& AppendRow(char decimalSeparator) { return shapes_.emplace_back(decimalSeparator); }

    // The records the rows appended next are read from (see AppendRecord); the list keeps
    // every source it was given.
    void SetRecordSource(RecordSource source);
    // Appends a row read from the record of `size` bytes at `offset` in the last source's image.
    void AppendRecord(uint32_t offset, uint32_t size, char decimalSeparator);

    int Count() const { return static_cast<int>(shapes_.size()); }
    // The row, or nullptr for an index outside 0..Count-1; valid until a row is added beyond
    // what was reserved (a loaded catalogue never changes).
    const tBeamShape* Items(int index) const;

    // The full path of the catalogue file the rows were read from ("" for rows made otherwise),
    // which the program names wherever a result depends on the catalogue.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string path) { fileName_ = std::move(path); }

  private:
    // The rows' records, each at a fixed address for the rows that refer to it.
    std::vector<std::unique_ptr<const RecordSource>> sources_;
    std::vector<tBeamShape> shapes_;
    std::string fileName_;
};
