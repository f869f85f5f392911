#include "table_records.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Byte = unsigned char;

// A tree deeper than this is refused by the library too: a cycle of child pointers or a
// damaged page ends here at the latest.
constexpr int kMaxDepth = 20;

uint32_t Get2(const Byte* p) {
    return uint32_t{p[0]} << 8 | p[1];
}

uint32_t Get4(const Byte* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// A varint of 1 to 9 bytes at p, none of them at or past `end`: the bytes it took, or 0 when it
// runs past the end.
int GetVarint(const Byte* p, const Byte* end, uint64_t& value) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        if (p + i >= end) return 0;
        v = v << 7 | (p[i] & 0x7f);
        if ((p[i] & 0x80) == 0) {
            value = v;
            return i + 1;
        }
    }
    if (p + 8 >= end) return 0;
    value = v << 8 | p[8];
    return 9;
}

// The file as pages: only the plain layout is accepted.
struct Pages {
    const Byte* data = nullptr;
    uint32_t pageSize = 0;
    uint32_t count = 0;
    const Byte* Page(uint32_t number) const { return data + std::size_t{number - 1} * pageSize; }
};

std::optional<Pages> ReadHeader(std::span<const unsigned char> image) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    if (image.size() < 100 || std::memcmp(image.data(), kMagic, 16) != 0) return std::nullopt;
    const Byte* h = image.data();
    const uint32_t size = Get2(h + 16) == 1 ? 65536 : Get2(h + 16);
    if (size < 512 || size > 65536 || !std::has_single_bit(size)) return std::nullopt;
    // Rollback-journal format; no bytes reserved at the end of a page; the fixed payload
    // fractions; UTF-8 text; no pointer-map pages (no auto-vacuum).
    if (h[18] != 1 || h[19] != 1 || h[20] != 0 || h[21] != 64 || h[22] != 32 || h[23] != 32 ||
        Get4(h + 56) != 1 || Get4(h + 52) != 0)
        return std::nullopt;
    if (image.size() % size != 0 || image.size() / size > UINT32_MAX / 2) return std::nullopt;
    const auto count = static_cast<uint32_t>(image.size() / size);
    // The page count in the header, where it is valid, must be the file's: the library would
    // not read past it.
    if (Get4(h + 24) == Get4(h + 92) && Get4(h + 28) != 0 && Get4(h + 28) != count)
        return std::nullopt;
    if (Get4(h + 32) > count || Get4(h + 36) >= count) return std::nullopt;  // the freelist
    return Pages{h, size, count};
}

// One b-tree page of the table, its header and cell pointers checked.
struct TreePage {
    const Byte* page = nullptr;  // its first byte
    const Byte* end = nullptr;   // one past its last byte
    const Byte* cellPointers = nullptr;
    uint32_t cells = 0;
    bool leaf = false;
    // Offset of cell i from the page start, checked to lie in the cell content area.
    uint32_t CellOffset(uint32_t i) const { return Get2(cellPointers + 2 * i); }
};

std::optional<TreePage> ReadTreePage(const Pages& pages, uint32_t number) {
    if (number < 2 || number > pages.count) return std::nullopt;  // page 1 is the schema's
    TreePage t;
    t.page = pages.Page(number);
    t.end = t.page + pages.pageSize;
    if (t.page[0] != 0x0D && t.page[0] != 0x05) return std::nullopt;
    t.leaf = t.page[0] == 0x0D;
    t.cells = Get2(t.page + 3);
    t.cellPointers = t.page + (t.leaf ? 8 : 12);
    const uint32_t arrayEnd = (t.leaf ? 8 : 12) + 2 * t.cells;
    const uint32_t contentStart = Get2(t.page + 5) == 0 ? 65536 : Get2(t.page + 5);
    // A page without cells is refused by the library when it is not an empty table's root,
    // and an empty table is not read here either; no sound page holds more cells than six
    // bytes each (a pointer and the smallest cell) leave room for.
    if (t.cells == 0 || t.cells > (pages.pageSize - 8) / 6 || arrayEnd > contentStart ||
        contentStart > pages.pageSize)
        return std::nullopt;
    for (uint32_t i = 0; i < t.cells; ++i) {
        const uint32_t offset = t.CellOffset(i);
        if (offset < contentStart || offset >= pages.pageSize) return std::nullopt;
    }
    return t;
}

// The length of a field of serial type `serial`, or kInvalid for a reserved type.
constexpr uint64_t kInvalid = UINT64_MAX;

constexpr uint8_t kFixedLengths[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};

constexpr uint64_t FieldLength(uint64_t serial) {
    if (serial < 10) return kFixedLengths[serial];
    if (serial < 12) return kInvalid;  // reserved serial types
    return (serial - 12) / 2;
}

// Walks a record's header: `visit(column, serial, field, length)` for each field in turn, until
// it returns true. Returns the fields walked, or -1 when the record is not sound: a header or a
// field that runs past the record, a reserved serial type, a body longer than the header says.
// A record the decoder accepted is sound, so the rows read their cells with it too.
template <typename Visit>
int WalkRecord(const Byte* record, const Byte* end, Visit&& visit) {
    uint64_t headerSize = 0;
    const int n = GetVarint(record, end, headerSize);
    if (n == 0 || headerSize < static_cast<uint64_t>(n) ||
        headerSize > static_cast<uint64_t>(end - record))
        return -1;
    const Byte* type = record + n;
    const Byte* const headerEnd = record + headerSize;
    const Byte* body = headerEnd;
    int column = 0;
    while (type < headerEnd) {
        // Nearly every serial type is one byte.
        uint64_t serial = *type;
        const int used = serial < 0x80 ? 1 : GetVarint(type, headerEnd, serial);
        if (used == 0) return -1;
        type += used;
        const uint64_t length = FieldLength(serial);
        if (length == kInvalid || length > static_cast<uint64_t>(end - body)) return -1;
        if (visit(column, serial, body, length)) return column + 1;
        body += length;
        ++column;
    }
    return body == end ? column : -1;
}

// A REAL field's double.
double FieldReal(const Byte* p) {
    uint64_t bits = 0;
    std::memcpy(&bits, p, sizeof bits);  // big-endian in the file
    if constexpr (std::endian::native == std::endian::little) bits = __builtin_bswap64(bits);
    return std::bit_cast<double>(bits);
}

// An integer field's value (serial types 1 to 9).
int64_t FieldInteger(uint64_t serial, const Byte* p, uint64_t length) {
    if (serial >= 8) return static_cast<int64_t>(serial) - 8;  // the constants 0 and 1
    uint64_t bits = 0;
    for (uint64_t i = 0; i < length; ++i) bits = bits << 8 | p[i];
    const int unused = 64 - 8 * static_cast<int>(length);
    return static_cast<int64_t>(bits << unused) >> unused;  // sign-extended
}

// A field as the query reader gives it: a REAL as the double, a NULL (or a NaN) as null, an
// integer as the integer (as the double in a REAL column), a text or blob as its bytes.
Variant FieldValue(uint64_t serial, const Byte* p, uint64_t length, bool realColumn) {
    if (serial == 0) return std::monostate{};
    if (serial == 7) {
        const double value = FieldReal(p);
        // The library reads a stored NaN as NULL.
        if (std::isnan(value)) return std::monostate{};
        return value;
    }
    if (serial <= 9) {
        const int64_t value = FieldInteger(serial, p, length);
        if (realColumn) return static_cast<double>(value);
        return static_cast<long long>(value);
    }
    return std::string(reinterpret_cast<const char*>(p), length);
}

// The records of the table rooted at `root`, in key order: the tree walked depth first, every
// page and cell checked, no page entered twice and no path deeper than kMaxDepth.
bool CollectRecords(const Pages& pages, uint32_t root, int maxRows,
                    std::vector<std::span<const Byte>>& records) {
    // A table leaf keeps a payload of up to this many bytes on the page; a longer one spills
    // into overflow pages, which are not read here.
    const uint32_t maxLocal = pages.pageSize - 35;
    // The path from the root to the page being read: each page with the index of the child to
    // visit next (its cell count for the right-most child).
    struct Step {
        TreePage page;
        uint32_t next = 0;
    };
    std::vector<Step> path;
    path.reserve(kMaxDepth);
    std::vector<bool> seen(pages.count + 1);
    auto enter = [&](uint32_t number) {
        if (number < 2 || number > pages.count || seen[number] ||
            static_cast<int>(path.size()) >= kMaxDepth)
            return false;
        seen[number] = true;
        const std::optional<TreePage> page = ReadTreePage(pages, number);
        if (!page) return false;
        path.push_back({*page, 0});
        return true;
    };
    if (!enter(root)) return false;

    std::optional<int64_t> lastKey;
    while (!path.empty()) {
        Step& step = path.back();
        const TreePage& t = step.page;
        if (t.leaf) {
            for (uint32_t i = 0; i < t.cells; ++i) {
                const Byte* cell = t.page + t.CellOffset(i);
                uint64_t payload = 0, key = 0;
                const int a = GetVarint(cell, t.end, payload);
                if (a == 0) return false;
                const int b = GetVarint(cell + a, t.end, key);
                if (b == 0) return false;
                const Byte* record = cell + a + b;
                if (payload > maxLocal || payload > static_cast<uint64_t>(t.end - record))
                    return false;
                // Keys rise strictly in a sound tree.
                const auto rowid = static_cast<int64_t>(key);
                if (lastKey && rowid <= *lastKey) return false;
                lastKey = rowid;
                if (static_cast<int>(records.size()) >= maxRows) return false;
                records.emplace_back(record, payload);
            }
            path.pop_back();
            continue;
        }
        if (step.next > t.cells) {
            path.pop_back();
            continue;
        }
        uint32_t child = 0;
        if (step.next < t.cells) {
            const Byte* cell = t.page + t.CellOffset(step.next);
            uint64_t key = 0;
            if (t.end - cell < 5 || GetVarint(cell + 4, t.end, key) == 0) return false;
            child = Get4(cell);
        } else {
            child = Get4(t.page + 8);
        }
        ++step.next;
        if (!enter(child)) return false;  // `step` is not used past this point
    }
    return true;
}

// Field `column` of a sound record: its serial type, first byte and length; a NULL (serial type
// 0) past the last field.
struct Field {
    uint64_t serial = 0;
    const Byte* data = nullptr;
    uint64_t length = 0;
};

Field FieldOf(std::span<const Byte> record, int column) {
    Field field;
    WalkRecord(record.data(), record.data() + record.size(),
               [&](int c, uint64_t serial, const Byte* data, uint64_t length) {
                   if (c != column) return false;
                   field = {serial, data, length};
                   return true;
               });
    return field;
}

}  // namespace

bool HasRealAffinity(const char* declaredType) {
    std::string type = declaredType ? declaredType : "";
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&type](std::string_view part) { return type.find(part) != std::string::npos; };
    if (has("INT") || has("CHAR") || has("CLOB") || has("TEXT") || has("BLOB")) return false;
    return has("REAL") || has("FLOA") || has("DOUB");
}

Variant RecordCell(std::span<const unsigned char> record, int column, uint64_t realColumns) {
    const Field f = FieldOf(record, column);
    return FieldValue(f.serial, f.data, f.length, column < 64 && (realColumns >> column & 1));
}

int RecordCells(std::span<const unsigned char> record, uint64_t realColumns,
                std::span<Variant> cells) {
    int count = 0;
    WalkRecord(record.data(), record.data() + record.size(),
               [&](int c, uint64_t serial, const Byte* data, uint64_t length) {
                   if (c >= static_cast<int>(cells.size())) return true;
                   cells[c] = FieldValue(serial, data, length, c < 64 && (realColumns >> c & 1));
                   count = c + 1;
                   return false;
               });
    return count;
}

bool DecodeTableRecords(std::shared_ptr<const std::vector<unsigned char>> image,
                        const TableLayout& layout, int maxRows, int maxCellBytes, tBeamShapes& into,
                        char sep, uint64_t checkedColumns, std::vector<int>* suspects) {
    const std::optional<Pages> pages = ReadHeader(*image);
    if (!pages || layout.columns <= 0) return false;
    std::vector<std::span<const Byte>> records;
    if (!CollectRecords(*pages, layout.rootPage, maxRows, records) || records.empty()) return false;
    into.SetRecordSource({image, layout.columns, layout.realColumns});
    into.Reserve(static_cast<int>(records.size()));
    for (const std::span<const Byte> record : records) {
        // Every record is checked whole now, so that reading a cell later cannot fail: its
        // header and body, one field per column of the table, no text or blob longer than a
        // cell may be.
        bool tooLong = false, suspect = false;
        const int columns = WalkRecord(
            record.data(), record.data() + record.size(),
            [&](int column, uint64_t serial, const Byte* data, uint64_t length) {
                tooLong = serial >= 12 && length > static_cast<uint64_t>(maxCellBytes);
                if (column < 64 && (checkedColumns >> column & 1) && serial != 0) {
                    // A REAL (a NaN reads as Null), an integer, or a text or blob to be read.
                    if (serial == 7) {
                        const double value = FieldReal(data);
                        suspect |= !std::isnan(value) && !(std::isfinite(value) && value > 0);
                    } else {
                        suspect |= serial >= 10 || FieldInteger(serial, data, length) <= 0;
                    }
                }
                return tooLong;
            });
        if (tooLong || columns != layout.columns) return false;
        if (suspect && suspects) suspects->push_back(into.Count());
        into.AppendRecord(static_cast<uint32_t>(record.data() - image->data()),
                          static_cast<uint32_t>(record.size()), sep);
    }
    return true;
}
