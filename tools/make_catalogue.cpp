// Builds the shape catalogue database data.dat from data/shapes.csv.
//
// Both tables have 49 columns. The program reads the designation from column 0 and the
// section values from fixed positions (4 A, 5 d, 11 tw, 12 tf, 29 Ix, 30 Zx, 31 Sx, 33 Iy,
// 36 ry, 38 J); the other published quantities go into free columns so that nothing of the
// source is lost, and the remaining columns stay NULL. Row order is the csv's order.
//
// usage: make_catalogue SHAPES.csv OUT.dat

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kColumnCount = 49;

// Catalogue column -> quantity name in the csv (without the _us / _si suffix).
const std::map<int, std::string> kColumnOf = {
    {1, "type"},  {2, "W"},   {4, "A"},   {5, "d"},   {6, "bf"},   {11, "tw"}, {12, "tf"},
    {13, "kdes"}, {29, "Ix"}, {30, "Zx"}, {31, "Sx"}, {32, "rx"},  {33, "Iy"}, {34, "Zy"},
    {35, "Sy"},   {36, "ry"}, {38, "J"},  {39, "Cw"}, {40, "rts"}, {41, "ho"},
};

std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) {
        if (!cell.empty() && cell.back() == '\r') cell.pop_back();
        out.push_back(cell);
    }
    if (!line.empty() && line.back() == ',') out.emplace_back();
    return out;
}

void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

std::string ColumnName(int col) {
    for (const auto& [c, name] : kColumnOf)
        if (c == col) return name;
    if (col == 0) return "label";
    return "c" + std::to_string(col);
}

void WriteTable(sqlite3* db, const std::string& table, const std::string& suffix,
                const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows) {
    auto index_of = [&](const std::string& name) {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return static_cast<int>(i);
        throw std::runtime_error("column " + name + " missing in the csv");
    };
    std::string create = "CREATE TABLE " + table + " (";
    for (int c = 0; c < kColumnCount; ++c) {
        if (c) create += ", ";
        create += ColumnName(c) + (c == 0 || c == 1 ? " TEXT" : " REAL");
    }
    create += ")";
    Check(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), db, "create table");

    std::string insert = "INSERT INTO " + table + " VALUES (";
    for (int c = 0; c < kColumnCount; ++c) insert += c ? ",?" : "?";
    insert += ")";
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr), db, "prepare");

    std::vector<int> source(kColumnCount, -1);
    source[0] = index_of(suffix == "_us" ? "us_label" : "si_label");
    for (const auto& [c, name] : kColumnOf)
        source[c] = index_of(name == "type" ? name : name + suffix);

    for (const auto& row : rows) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (int c = 0; c < kColumnCount; ++c) {
            if (source[c] < 0) continue;  // unbound parameters are NULL
            const std::string& text = row.at(source[c]);
            if (c <= 1) {
                sqlite3_bind_text(stmt, c + 1, text.c_str(), -1, SQLITE_TRANSIENT);
            } else {
                size_t used = 0;
                double value = std::stod(text, &used);
                if (used != text.size()) throw std::runtime_error("not a number: " + text);
                sqlite3_bind_double(stmt, c + 1, value);
            }
        }
        Check(sqlite3_step(stmt), db, "insert");
    }
    sqlite3_finalize(stmt);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_catalogue SHAPES.csv OUT.dat\n";
        return 1;
    }
    const std::filesystem::path out = argv[2];
    const std::filesystem::path temp = out.string() + ".tmp";
    try {
        std::ifstream csv(argv[1]);
        if (!csv) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        std::string line;
        std::getline(csv, line);
        const auto header = SplitCsvLine(line);
        std::vector<std::vector<std::string>> rows;
        while (std::getline(csv, line)) {
            if (line.empty() || line == "\r") continue;
            rows.push_back(SplitCsvLine(line));
            if (rows.back().size() != header.size())
                throw std::runtime_error("row " + std::to_string(rows.size()) +
                                         " has the wrong number of cells");
        }

        std::filesystem::remove(temp);
        sqlite3* db = nullptr;
        if (sqlite3_open(temp.c_str(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot create " + temp.string());
        try {
            Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
            WriteTable(db, "beam_shapes_ft", "_us", header, rows);
            WriteTable(db, "beam_shapes_m", "_si", header, rows);
            Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        } catch (...) {
            sqlite3_close(db);
            throw;
        }
        sqlite3_close(db);
        std::filesystem::rename(temp, out);
    } catch (const std::exception& e) {
        std::filesystem::remove(temp);
        std::cerr << "make_catalogue: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
