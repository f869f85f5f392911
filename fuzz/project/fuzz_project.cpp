// Fuzzes the project file reader: any bytes either fail with ProjectFileError or give a record
// that writes back to bytes which read to the same record, and that applies to its object.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "project_file.h"
#include "project_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Every byte string survives the text conversion both ways.
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    if (Utf8ToWindows1252(Windows1252ToUtf8(raw)) != raw) __builtin_trap();
    (void)Utf8ToWindows1252(raw);  // bytes that are not UTF-8 become "?"

    ProjectRecord record;
    try {
        record = ParseProject({data, size}, "fuzz input");
    } catch (const ProjectFileError&) {
        return 0;
    }
    const std::vector<uint8_t> bytes = SerializeProject(record);
    // The fields the count has are written back exactly as they were read.
    for (const ProjectField& field : kProjectLayout)
        if (field.FirstCountIndex <= record.CountIndex &&
            std::memcmp(data + field.Offset, bytes.data() + field.Offset, FieldSize(field)) != 0)
            __builtin_trap();
    const ProjectRecord again = ParseProject(bytes, "written back");
    if (SerializeProject(again) != bytes) __builtin_trap();

    static ProjectModels models = NewProjectModels(nullptr, nullptr);
    ApplyProject(record, models);
    return 0;
}
