// Fuzzes the reading of a shape catalogue, whose records are decoded by hand from the file's
// bytes: any bytes, as a catalogue file, either load (through the decoding or, where it declines,
// through the library's queries) or fail with the catalogue's error, and whatever loads reads
// back cell by cell. The seeds are small catalogues in the real layout (one with pages small
// enough for interior pages).

#include <cstddef>
#include <cstdint>
#include <string>

#include "beam_shapes.h"
#include "memory_file.h"
#include "misc.h"
#include "shape_database.h"

namespace {

// The bytes become a regular file in memory that the code under test opens by name.
const MemoryFile& Input() {
    static const MemoryFile file("data.dat");
    return file;
}

// Every cell of every row, as the program reads them.
double ReadEveryCell(const tBeamShapes& shapes) {
    double sink = 0;
    for (int i = 0; i < shapes.Count(); ++i) {
        const tBeamShape* row = shapes.Items(i);
        if (!row) __builtin_trap();
        for (int c = 0; c < tBeamShape::kColumnCount; ++c) {
            try {
                sink += row->GetNumber(c);
            } catch (const ConversionError&) {  // a text that is no number
            }
            sink += static_cast<double>(row->GetColumn(c).index());
        }
        sink += row->GetWebArea() + row->GetIx() + row->GetHo();
    }
    return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Input().Write(data, size);
    CatalogueReader used = CatalogueReader::Queries;
    try {
        const Catalogue cat =
            LoadCatalogueWith(Input().Path(), '.', CatalogueReader::Records, &used);
        if (!cat.ShapesUS || !cat.ShapesSI) __builtin_trap();
        for (const tBeamShapes* shapes : {cat.ShapesUS.get(), cat.ShapesSI.get()})
            if (shapes->Count() <= 0 || shapes->Count() > kMaxCatalogueRows) __builtin_trap();
        volatile double sink = ReadEveryCell(*cat.ShapesUS) + ReadEveryCell(*cat.ShapesSI);
        (void)sink;
    } catch (const CatalogueError&) {
    }
    return 0;
}
