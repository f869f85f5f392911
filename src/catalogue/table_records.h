#pragma once
// The rows of one table read straight from the bytes of an SQLite 3 database file in memory.
//
// Why by hand: stepping through a table with the library costs more than the whole time a
// catalogue load may take (each of its 30,000 cells goes through the library's virtual machine
// and value objects). The records themselves are simple to decode, so the catalogue tables are
// read here: the table's b-tree pages in key order (the order "select *" returns), each record
// checked whole, and each row left as a view of its record, whose cells are decoded into the
// values the query path gives when they are read.
//
// Only the plain layout a catalogue is written in is decoded: UTF-8 text, no reserved bytes,
// no overflow pages, no pointer-map pages, every record as long as the table. Every offset,
// length, varint and page number is checked against the image before it is read, and the
// first thing not expected ends the decoding with false; the caller then reads the table
// through the library, which gives the file's faults their usual messages.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "beam_shapes.h"

// What the library's schema says about a table: where its tree starts and how its columns read.
struct TableLayout {
    uint32_t rootPage = 0;  // the table's b-tree root page
    int columns = 0;        // the table's columns, which every record must hold exactly
    // Bit i: column i has REAL affinity, so an integer stored in it reads back as a double.
    uint64_t realColumns = 0;
};

// REAL affinity of a declared column type, by the library's rules (a type naming INT, a text
// or BLOB kind first has another affinity; "" has none).
bool HasRealAffinity(const char* declaredType);

// Makes `into` a list of the table's rows, each a view of its record in `image` (the whole
// database file, which the list keeps): every record is checked here, and each cell is decoded
// when it is read, as the query path sets it (see RecordCell). Returns false as soon as anything
// is not as expected, `into` then holding an unknown number of rows; also for an empty table,
// more than `maxRows` rows or a text or blob of more than `maxCellBytes` bytes. `suspects`, when
// given, gets the rows where a column of `checkedColumns` (bit i: column i) holds a number that
// is not finite or not greater than 0, or a text or blob (whose number the row's reading tells):
// the rows whose values a caller must look at, found while the records are checked anyway.
bool DecodeTableRecords(std::shared_ptr<const std::vector<unsigned char>> image,
                        const TableLayout& layout, int maxRows, int maxCellBytes, tBeamShapes& into,
                        char sep, uint64_t checkedColumns = 0,
                        std::vector<int>* suspects = nullptr);

// Cell `column` of a record DecodeTableRecords accepted, as the query path reads it: a REAL as
// the double, a NULL (or a NaN) as null, an integer as the integer (as the double in a column of
// `realColumns`, bit i for column i), a text or blob as its bytes; null past the last field.
Variant RecordCell(std::span<const unsigned char> record, int column, uint64_t realColumns);

// The first cells.size() cells of such a record, each as RecordCell reads it, in one pass;
// returns how many the record has (at most cells.size()).
int RecordCells(std::span<const unsigned char> record, uint64_t realColumns,
                std::span<Variant> cells);
