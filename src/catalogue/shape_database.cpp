#include "shape_database.h"

#include <sqlite3.h>

#include <filesystem>

namespace {

// Owns an open connection; closes it on every path out.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string Fault(const std::string& path, const std::string& what) {
    return "Cannot read the shape catalogue \"" + path + "\": " + what;
}

void ReadTable(sqlite3* db, const std::string& path, const char* table, tBeamShapes& into,
               char sep) {
    const std::string sql = std::string("select * from ") + table;
    Statement q;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &q.stmt, nullptr) != SQLITE_OK) {
        const std::string msg = sqlite3_errmsg(db);
        if (msg.rfind("no such table", 0) == 0)
            throw CatalogueError(Fault(path, std::string("the table ") + table + " is missing."));
        throw CatalogueError(Fault(path, msg + "."));
    }
    const int n = sqlite3_column_count(q.stmt);
    std::vector<Variant> buffer(static_cast<size_t>(n));
    for (;;) {
        const int rc = sqlite3_step(q.stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW)
            throw CatalogueError(Fault(path, std::string(sqlite3_errmsg(db)) + "."));
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(q.stmt, c)) {
                case SQLITE_INTEGER:
                    buffer[c] = static_cast<long long>(sqlite3_column_int64(q.stmt, c));
                    break;
                case SQLITE_FLOAT:
                    buffer[c] = sqlite3_column_double(q.stmt, c);
                    break;
                case SQLITE_NULL:
                    buffer[c] = std::monostate{};
                    break;
                default: {  // text and blobs are taken as text
                    const auto* text =
                        reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, c));
                    buffer[c] = std::string(text ? text : "",
                                            static_cast<size_t>(sqlite3_column_bytes(q.stmt, c)));
                }
            }
        }
        into.AddRow(buffer.data(), n - 1, sep);
    }
}

}  // namespace

std::string InstalledDataDir() {
#ifdef TESSALINE_DATA_DIR
    return TESSALINE_DATA_DIR;
#else
    return {};
#endif
}

std::string FindCatalogue(const std::string& executableDir, const std::string& installedDataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_regular_file(kCatalogueFileName, ec)) return kCatalogueFileName;
    for (const std::string& dir : {executableDir, installedDataDir}) {
        if (dir.empty()) continue;
        const fs::path p = fs::path(dir) / kCatalogueFileName;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return kCatalogueFileName;
}

Catalogue LoadCatalogue(const std::string& path) {
    return LoadCatalogue(path, LocaleDecimalSeparator());
}

Catalogue LoadCatalogue(const std::string& path, char sep) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        throw CatalogueError(Fault(path, "the file does not exist."));
    Connection c;
    if (sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw CatalogueError(
            Fault(path, std::string(c.db ? sqlite3_errmsg(c.db) : "cannot open the file") + "."));
    Catalogue cat;
    cat.ShapesUS = std::make_unique<tBeamShapes>();
    cat.ShapesSI = std::make_unique<tBeamShapes>();
    ReadTable(c.db, path, "beam_shapes_ft", *cat.ShapesUS, sep);
    ReadTable(c.db, path, "beam_shapes_m", *cat.ShapesSI, sep);
    if (cat.ShapesUS->Count() != cat.ShapesSI->Count())
        throw CatalogueError(Fault(
            path, "the tables beam_shapes_ft and beam_shapes_m list different numbers of shapes (" +
                      std::to_string(cat.ShapesUS->Count()) + " and " +
                      std::to_string(cat.ShapesSI->Count()) + ")."));
    return cat;
}
