#pragma once
// The rows of one table read straight from the bytes of an SQLite 3 database file in memory.
//
// Why by hand: stepping through a table with the library costs more than the whole time a
// catalogue load may take (each of its 30,000 cells goes through the library's virtual machine
// and value objects). The records themselves are simple to decode, so the catalogue tables are
// read here: the table's b-tree pages in key order (the order "select *" returns), each
// record's header and body into the same row calls the query path makes.
//
// Only the plain layout a catalogue is written in is decoded: UTF-8 text, no reserved bytes,
// no overflow pages, no pointer-map pages, every record as long as the table. Every offset,
// length, varint and page number is checked against the image before it is read, and the
// first thing not expected ends the decoding with false; the caller then reads the table
// through the library, which gives the file's faults their usual messages.

#include <cstdint>
#include <span>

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

// Appends the table's rows to `into`, one tBeamShapes::AppendRow(sep) per row, its first
// tBeamShape::kColumnCount cells set as the query path sets them: a REAL as the double, a NULL
// (or a NaN) as null, an integer as the integer (as the double in a REAL column), a text or
// blob as its bytes. Returns false as soon as anything is not as expected, `into` then holding
// an unknown number of rows; also for an empty table, more than `maxRows` rows or a cell of
// more than `maxCellBytes` bytes. `image` is the whole database file.
bool DecodeTableRecords(std::span<const unsigned char> image, const TableLayout& layout,
                        int maxRows, int maxCellBytes, tBeamShapes& into, char sep);
