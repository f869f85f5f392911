// The catalogue's two readers: the records decoded straight from the file and the queries. Where
// the decoding takes a file, both must give the same catalogue cell for cell; every file it
// must not take (or that is damaged) must load or fail exactly as the queries alone make it.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "misc.h"
#include "shape_database.h"
#include "table_records.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

fs::path ExecutableDir() {
    return fs::canonical("/proc/self/exe").parent_path();
}

// Runs the SQL on a new or existing database; `reservedBytes` at the end of every page of a new
// one.
void Exec(const fs::path& db, const std::string& sql, int reservedBytes = 0) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    if (reservedBytes) {
        ASSERT_EQ(sqlite3_file_control(h, "main", SQLITE_FCNTL_RESERVE_BYTES, &reservedBytes),
                  SQLITE_OK);
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << "\n" << sql.substr(0, 300);
    sqlite3_free(error);
    sqlite3_close(h);
}

std::vector<unsigned char> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The same SQL for both tables, as a catalogue needs both with the same number of rows.
std::string BothTables(const std::string& columns, const std::string& rows) {
    std::string sql;
    for (const char* t : {"beam_shapes_ft", "beam_shapes_m"})
        sql += std::string("CREATE TABLE ") + t + " " + columns + "; INSERT INTO " + t + " " +
               rows + ";";
    return sql;
}

// What a load gave: the catalogue, or the message it failed with; and the reader it used.
struct Outcome {
    std::optional<Catalogue> catalogue;
    std::string error;
    CatalogueReader used = CatalogueReader::Records;
};

Outcome Load(const fs::path& file, char sep, CatalogueReader first) {
    Outcome o;
    try {
        o.catalogue = LoadCatalogueWith(file.string(), sep, first, &o.used);
    } catch (const CatalogueError& e) {
        o.error = e.what();
    }
    return o;
}

bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// How two cells differ as every reader of a row sees them: GetColumn's value (doubles bit for
// bit) and GetNumber's number or message; "" when they do not.
std::string CellDifference(const tBeamShape& got, const tBeamShape& want, int col) {
    const Variant g = got.GetColumn(col), w = want.GetColumn(col);
    const auto* gd = std::get_if<double>(&g);
    const auto* wd = std::get_if<double>(&w);
    if (gd && wd ? !SameBits(*gd, *wd) : g != w)
        return "the values differ: " + VariantToText(g, '.') + " and " + VariantToText(w, '.');
    if (IsNull(w)) return "";  // a Null reads as no number, always with the same message
    auto number = [col](const tBeamShape& row) -> std::pair<double, std::string> {
        try {
            return {row.GetNumber(col), ""};
        } catch (const ConversionError& e) {
            return {0, e.what()};
        }
    };
    const auto [gotNumber, gotError] = number(got);
    const auto [wantNumber, wantError] = number(want);
    if (gotError != wantError) return "the errors differ: " + gotError + " and " + wantError;
    if (!SameBits(gotNumber, wantNumber)) return "the numbers differ";
    return "";
}

// Compares the first `columns` cells of every row.
void ExpectSameCatalogue(const Catalogue& got, const Catalogue& want, int columns) {
    for (const auto& [g, w] : {std::pair{got.ShapesUS.get(), want.ShapesUS.get()},
                               std::pair{got.ShapesSI.get(), want.ShapesSI.get()}}) {
        ASSERT_EQ(g->Count(), w->Count());
        for (int r = 0; r < w->Count(); ++r)
            for (int col = 0; col < columns; ++col)
                if (const std::string d = CellDifference(*g->Items(r), *w->Items(r), col);
                    !d.empty()) {
                    ADD_FAILURE() << "row " << r << " column " << col << ": " << d;
                    return;
                }
    }
}

void ExpectSameOutcome(const Outcome& got, const Outcome& want, int columns) {
    EXPECT_EQ(got.error, want.error);
    ASSERT_EQ(got.catalogue.has_value(), want.catalogue.has_value());
    if (got.catalogue) ExpectSameCatalogue(*got.catalogue, *want.catalogue, columns);
}

// The page of a table's b-tree, and the facts of the file the tests damage it by.
struct Image {
    std::vector<unsigned char> bytes;
    uint32_t pageSize = 0;
    explicit Image(const fs::path& file) : bytes(ReadBytes(file)) {
        pageSize = bytes[16] << 8 | bytes[17];
        if (pageSize == 1) pageSize = 65536;
    }
    unsigned char* Page(uint32_t number) { return bytes.data() + (number - 1) * pageSize; }
    static uint32_t Get2(const unsigned char* p) { return p[0] << 8 | p[1]; }
    static uint32_t Get4(const unsigned char* p) {
        return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
    }
    // The first child of an interior page.
    uint32_t FirstChild(uint32_t page) {
        unsigned char* p = Page(page);
        return Get4(p + Get2(p + 12));
    }
    // Levels from `page` down to the leftmost leaf.
    int Depth(uint32_t page) {
        int levels = 1;
        for (; Page(page)[0] == 0x05; ++levels) page = FirstChild(page);
        return levels;
    }
};

uint32_t RootPage(const fs::path& file, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "select rootpage from sqlite_master where name = ?1", -1, &q, nullptr);
    sqlite3_bind_text(q, 1, table, -1, SQLITE_STATIC);
    const uint32_t root = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : 0;
    sqlite3_finalize(q);
    sqlite3_close(db);
    return root;
}

// Loads the file both ways under either separator: the same catalogue (its first `columns`
// cells), read by `expected`.
void ExpectBothReadersAgree(const fs::path& file, CatalogueReader expected,
                            int columns = tBeamShape::kColumnCount) {
    for (const char sep : {'.', ','}) {
        SCOPED_TRACE(std::string("separator ") + sep);
        const Outcome records = Load(file, sep, CatalogueReader::Records);
        const Outcome queries = Load(file, sep, CatalogueReader::Queries);
        EXPECT_EQ(records.used, expected);
        EXPECT_EQ(queries.used, CatalogueReader::Queries);
        ExpectSameOutcome(records, queries, columns);
    }
}

TEST(CatalogueRecords, TheShippedCatalogueIsDecodedAsTheQueriesReadIt) {
    const fs::path file = ExecutableDir() / "data.dat";
    ExpectBothReadersAgree(file, CatalogueReader::Records);
    const Outcome o = Load(file, '.', CatalogueReader::Records);
    ASSERT_TRUE(o.catalogue);
    EXPECT_EQ(o.catalogue->ShapesUS->Count(), 305);
}

// Small databases with every kind of stored value: each serial type of the format, in columns
// of every affinity (a REAL column stores whole numbers as integers and reads them as doubles).
TEST(CatalogueRecords, EveryKindOfStoredValueIsDecodedAsTheQueriesReadIt) {
    const std::string cols = "(label TEXT, a, b REAL, c INTEGER, d NUMERIC, e DOUBLE PRECISION, f)";
    struct Case {
        const char* name;
        std::string rows;  // VALUES rows, each of 7 values
    };
    const Case cases[] = {
        {"nulls and constants",
         "VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL), ('z', 0, 0, 1, 0, 1, 1)"},
        {"each integer width",
         "VALUES ('w', 100, 100, -100, 127, -128, 255), ('w', 1000, -1000, 32767, -32768, 65535, "
         "40000), ('w', 100000, -8388608, 8388607, 16777215, -100000, 99), "
         "('w', 100000000, -2147483648, 2147483647, 4294967295, -5000000000, 7), "
         "('w', 1000000000000, -140737488355328, 140737488355327, 281474976710655, 1, 2), "
         "('w', 9223372036854775807, -9223372036854775808, 4611686018427387904, "
         "-4611686018427387905, 9007199254740993, 3)"},
        {"reals",
         "VALUES ('r', 1.5, 2.25, -0.0, 1e300, 5e-324, 0.1), ('r', -1e-300, 1e308, "
         "1.0, -2.0, 3.0, 1e15)"},
        {"texts and blobs",
         "VALUES ('', 'text', 'abc', '', ' 1.5 ', '2,5', 'x'), ('Größe ✓', x'', x'00ff41', "
         "x'41', 'a''b', '12', char(0) || 'after a zero')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path / "kinds.dat";
        Exec(file, BothTables(cols, c.rows));
        ExpectBothReadersAgree(file, CatalogueReader::Records);
    }
}

// Tables of thousands of rows on small pages: trees of three and more levels, walked in key
// order, with rows deleted here and there so that keys have gaps.
TEST(CatalogueRecords, DeepTreesAreWalkedInKeyOrder) {
    for (const int pageSize : {512, 4096}) {
        SCOPED_TRACE("page size " + std::to_string(pageSize));
        TempDir dir;
        const fs::path file = dir.path / "deep.dat";
        std::string sql = "PRAGMA page_size=" + std::to_string(pageSize) + ";";
        for (const char* t : {"beam_shapes_ft", "beam_shapes_m"})
            sql += std::string("CREATE TABLE ") + t +
                   " (label TEXT, a REAL, b REAL, c); INSERT INTO " + t +
                   " WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < "
                   "4000) SELECT 'W' || x, x * 0.5, x, printf('%.*c', x % 40, 'y') FROM r;"
                   "DELETE FROM " +
                   t + " WHERE rowid % 7 = 3 OR rowid % 11 = 5;";
        Exec(file, sql);
        Image image(file);
        EXPECT_GE(image.Depth(RootPage(file, "beam_shapes_ft")), pageSize == 512 ? 3 : 2);
        ExpectBothReadersAgree(file, CatalogueReader::Records, 5);  // 4 columns and one beyond
    }
}

// Files the decoding does not take: each loads, or fails, exactly as through the queries.
TEST(CatalogueRecords, FilesTheDecodingDoesNotTakeLoadAsTheQueriesLoadThem) {
    const std::string cols = "(label TEXT, a REAL, b)";
    const std::string rows = "VALUES ('A', 1.5, 2), ('B', 2, 'x')";
    struct Case {
        const char* name;
        std::string sql;
        int reservedBytes = 0;
    };
    const Case cases[] = {
        {"a payload on overflow pages",
         BothTables(cols, "VALUES ('A', 1, printf('%.*c', 6000, 'x')), ('B', 2, 3)")},
        {"UTF-16 text", "PRAGMA encoding='UTF-16le';" + BothTables(cols, rows)},
        {"big-endian UTF-16 text", "PRAGMA encoding='UTF-16be';" + BothTables(cols, rows)},
        {"bytes reserved at the end of each page", BothTables(cols, rows), 8},
        {"write-ahead log", "PRAGMA journal_mode=WAL;" + BothTables(cols, rows)},
        {"auto-vacuum pointer maps", "PRAGMA auto_vacuum=FULL;" + BothTables(cols, rows)},
        {"an index", BothTables(cols, rows) + "CREATE INDEX i ON beam_shapes_m (b, a, label);"},
        {"an integer primary key (the rowid)",
         BothTables("(label TEXT, id INTEGER PRIMARY KEY, a REAL)",
                    "VALUES ('A', 10, 1.5), ('B', 20, 2)")},
        {"a generated column",
         BothTables("(label TEXT, a REAL, b AS (a * 2), c)", "(label, a, c) VALUES ('A', 1, 3)")},
        {"rows older than an added column",
         BothTables(cols, rows) + "ALTER TABLE beam_shapes_ft ADD COLUMN c DEFAULT 7;"
                                  "ALTER TABLE beam_shapes_m ADD COLUMN c DEFAULT 'seven';"},
        {"a table without rowid",
         BothTables("(label TEXT PRIMARY KEY, a REAL) WITHOUT ROWID", "VALUES ('A', 1), ('B', 2)")},
        {"an empty table", BothTables(cols, rows) + "DELETE FROM beam_shapes_m;"},
        {"a missing table", "CREATE TABLE beam_shapes_ft " + cols + ";"},
        {"a view", "CREATE TABLE beam_shapes_ft " + cols + "; INSERT INTO beam_shapes_ft " + rows +
                       "; CREATE VIEW beam_shapes_m AS SELECT * FROM beam_shapes_ft;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path / "other.dat";
        Exec(file, c.sql, c.reservedBytes);
        if (c.reservedBytes) {
            ASSERT_EQ(Image(file).bytes[20], c.reservedBytes);
        }
        fs::remove(dir.path / "other.dat-wal");
        fs::remove(dir.path / "other.dat-shm");
        ExpectBothReadersAgree(file, CatalogueReader::Queries);
    }
}

// A copy of data.dat damaged in one place: the decoding gives up, and the file then loads or
// fails exactly as through the queries alone (which may read a damaged file without noticing).
TEST(CatalogueRecords, DamagedFilesLoadOrFailAsTheQueriesMakeThem) {
    const fs::path shipped = ExecutableDir() / "data.dat";
    const uint32_t root = RootPage(shipped, "beam_shapes_ft");
    ASSERT_EQ(Image(shipped).Page(root)[0], 0x05);  // the cases damage its leaves below it
    auto put4 = [](unsigned char* p, uint32_t v) {
        p[0] = v >> 24, p[1] = v >> 16, p[2] = v >> 8, p[3] = v & 0xff;
    };
    // The record of a leaf's first cell (its payload size and key are one or two bytes here).
    auto firstRecord = [](unsigned char* leaf) {
        unsigned char* cell = leaf + Image::Get2(leaf + 8);
        return cell + (cell[0] & 0x80 ? 2 : 1) + (cell[1] & 0x80 ? 2 : 1);
    };
    struct Case {
        const char* name;
        // The whole image, the root page of beam_shapes_ft and its first leaf.
        std::function<void(Image&, unsigned char* root, unsigned char* leaf)> damage;
    };
    const Case cases[] = {
        {"the file cut short",
         [](Image& i, auto*, auto*) { i.bytes.resize(i.bytes.size() - 3 * i.pageSize); }},
        {"the file cut mid-page",
         [](Image& i, auto*, auto*) { i.bytes.resize(i.bytes.size() - 100); }},
        {"a cell pointer past the page",
         [](Image&, auto*, auto* leaf) { leaf[8] = 0xff, leaf[9] = 0xf0; }},
        {"a cell pointer into the page header",
         [](Image&, auto*, auto* leaf) { leaf[8] = 0, leaf[9] = 2; }},
        {"the root's last child pointing back at the root",
         [&](Image&, auto* p, auto*) { put4(p + 8, root); }},
        {"a child pointing past the file", [&](Image&, auto* p, auto*) { put4(p + 8, 65536); }},
        {"a child pointing at the schema page", [&](Image&, auto* p, auto*) { put4(p + 8, 1); }},
        {"a leaf with an index page's type", [](Image&, auto*, auto* leaf) { leaf[0] = 0x0a; }},
        {"a leaf claiming more cells than fit",
         [](Image&, auto*, auto* leaf) { leaf[3] = 0x07, leaf[4] = 0xff; }},
        {"two cells in the wrong key order",
         [](Image&, auto*, auto* leaf) {
             std::swap(leaf[8], leaf[10]);
             std::swap(leaf[9], leaf[11]);
         }},
        {"a record header that disagrees with its body",
         [&](Image&, auto*, auto* leaf) { firstRecord(leaf)[0] = 0x7f; }},
        {"a reserved serial type", [&](Image&, auto*, auto* leaf) { firstRecord(leaf)[4] = 10; }},
        {"a page count in the header larger than the file",
         [](Image& i, auto*, auto*) { i.bytes[31] += 1; }},
        {"an unknown page size",
         [](Image& i, auto*, auto*) { i.bytes[16] = 0x0f, i.bytes[17] = 0xff; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path / "damaged.dat";
        Image image(shipped);
        c.damage(image, image.Page(root), image.Page(image.FirstChild(root)));
        WriteBytes(file, image.bytes);
        ExpectBothReadersAgree(file, CatalogueReader::Queries);
    }
}

// A stored NaN (which no SQL statement writes) is read as a Null, by either reader.
TEST(CatalogueRecords, AStoredNaNReadsAsNull) {
    TempDir dir;
    const fs::path file = dir.path / "nan.dat";
    Exec(file, BothTables("(label TEXT, a, b, c, d REAL)", "VALUES ('A', 1, 2, 3, 1.25)"));
    Image image(file);
    const unsigned char value[] = {0x3f, 0xf4, 0, 0, 0, 0, 0, 0};  // 1.25
    const unsigned char nan[] = {0x7f, 0xf8, 0, 0, 0, 0, 0, 1};
    int patched = 0;
    for (std::size_t i = 0; i + 8 <= image.bytes.size(); ++i)
        if (std::memcmp(&image.bytes[i], value, 8) == 0) {
            std::memcpy(&image.bytes[i], nan, 8);
            ++patched;
        }
    ASSERT_EQ(patched, 2);
    WriteBytes(file, image.bytes);
    ExpectBothReadersAgree(file, CatalogueReader::Records);
    const Outcome o = Load(file, '.', CatalogueReader::Records);
    ASSERT_TRUE(o.catalogue);
    EXPECT_EQ(o.catalogue->ShapesUS->Items(0)->GetColumn(4), Variant(std::string()));
}

// A decoded row reads its numbers the first time one is asked for; the threads of a shape search
// may all ask at once. Every thread must read the numbers the queries give.
TEST(CatalogueRecords, RowsFirstReadByManyThreadsAtOnceReadTheQueriesNumbers) {
    const fs::path file = ExecutableDir() / "data.dat";
    const Outcome queries = Load(file, ',', CatalogueReader::Queries);
    ASSERT_TRUE(queries.catalogue);
    for (int round = 0; round < 3; ++round) {
        const Outcome records = Load(file, ',', CatalogueReader::Records);
        ASSERT_TRUE(records.catalogue);
        ASSERT_EQ(records.used, CatalogueReader::Records);
        const tBeamShapes& got = *records.catalogue->ShapesSI;
        const tBeamShapes& want = *queries.catalogue->ShapesSI;
        std::vector<int> mismatches(4);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                // Each thread starts on another row and walks the list, so that first reads of
                // a row meet.
                for (int k = 0; k < got.Count(); ++k) {
                    const int r = (k + t * 7) % got.Count();
                    for (int col = 1; col < tBeamShape::kColumnCount; ++col)
                        if (!CellDifference(*got.Items(r), *want.Items(r), col).empty())
                            ++mismatches[t];
                    if (!SameBits(got.Items(r)->GetWebArea(), want.Items(r)->GetWebArea()))
                        ++mismatches[t];
                }
            });
        for (std::thread& t : threads) t.join();
        EXPECT_EQ(mismatches, std::vector<int>(4, 0));
    }
}

// A row decoded from a record that is then changed first takes every cell of the record as its
// own, so that the cells it was not given keep what they read before.
TEST(CatalogueRecords, ARecordRowChangedKeepsItsOtherCells) {
    // A record of four fields, after a byte of something else: the text "W8X10", the REAL 2.5,
    // the integer 42 in a REAL column and a NULL.
    std::vector<unsigned char> bytes = {0xEE};  // not the record's
    for (const std::vector<unsigned char>& part : std::vector<std::vector<unsigned char>>{
             {0x05, 0x17, 0x07, 0x01, 0x00},                    // the header
             {'W', '8', 'X', '1', '0'},                         // the text
             {0x40, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 2.5
             {42}})
        bytes.insert(bytes.end(), part.begin(), part.end());
    const RecordSource source{std::make_shared<const std::vector<unsigned char>>(bytes), 4, 0b100};
    tBeamShape row(source, 1, static_cast<uint32_t>(bytes.size() - 1), ',');
    auto expectCells = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(row.GetColumn(0), Variant(std::string("W8X10")));
        EXPECT_EQ(row.GetColumn(1), Variant(2.5));
        EXPECT_EQ(row.GetColumn(2), Variant(42.0));
        EXPECT_EQ(row.GetNumber(2), 42.0);
        EXPECT_TRUE(IsNull(row.GetColumn(4)));  // past the record's fields
        EXPECT_THROW(row.GetNumber(4), ConversionError);
    };
    expectCells("as decoded");
    EXPECT_EQ(row.GetColumn(3), Variant(std::string()));  // a Null after the head cells
    row.SetStoredNumber(3, 0.5);
    expectCells("after a change");
    EXPECT_EQ(row.GetColumn(3), Variant(std::string("0,5")));
    EXPECT_EQ(row.GetNumber(3), 0.5);
}

}  // namespace
