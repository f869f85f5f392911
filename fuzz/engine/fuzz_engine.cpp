// Fuzzes the analysis: the bytes choose the tieback count, the unit system, the shape of the real
// catalogue and every input of the wall, then every result is read. A calculation either returns
// or raises ArithmeticError; the sanitizers (which stop at the first report) catch anything else.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz_support.h"

namespace {

// Input values from the bytes: mostly small numbers in steps of 1/64 (walls that the engine can
// actually work through), now and then any 64-bit pattern (NaN, infinities, huge values).
struct Bytes {
    const uint8_t* data;
    size_t size;

    uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
    double Next() {
        const uint8_t mode = Byte();
        if (mode % 8 == 0) {
            double v = 0;
            if (size >= sizeof v) {
                std::memcpy(&v, data, sizeof v);
                data += sizeof v;
                size -= sizeof v;
            }
            return v;
        }
        return static_cast<int16_t>(Word()) / 64.0;
    }
};

std::unique_ptr<tTieback_Level1> NewWall(int levels) {
    switch (levels) {
        case 1:
            return std::make_unique<tTieback_Level1>(true);
        case 2:
            return std::make_unique<tTieback_Level2>(true);
        case 3:
            return std::make_unique<tTieback_Level3>(true);
        default:
            return std::make_unique<tTieback_Level4>(true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Bytes in{data, size};
    const Catalogue& catalogue = FuzzCatalogue();
    const int levels = 1 + in.Byte() % 4;
    const uint8_t units = in.Byte() % 3;  // 1 US, 2 SI, 0 an unknown flag
    std::unique_ptr<tTieback_Level1> w = NewWall(levels);
    w->SetShapes(1, catalogue.ShapesUS.get());
    w->SetShapes(2, catalogue.ShapesSI.get());
    w->SetUnitSystem(units);
    // Every shape, and one beyond each end of the list.
    w->SetShapeIndex(static_cast<int>(in.Word() % (catalogue.ShapesUS->Count() + 2)) - 1);
    w->SetGeomA(in.Next());
    w->SetGeomB(in.Next());
    // The heights below tiebacks 2..4 (c, d, e) and their angles, in the order of the levels.
    for (int k = 2; k <= levels; ++k) {
        w->SetSpanHeight(k, in.Next());
        w->SetTiebackAngle(k, in.Next());
    }
    for (int i = 0; i < 4; ++i) {
        w->SetPressureX(i, in.Next());
        w->SetPressureW(i, in.Next());
    }
    w->SetE(in.Next());
    w->SetFy(in.Next());
    w->SetMaxDeflection(in.Next());
    w->SetLb(in.Next());
    w->SetCb(in.Next());
    w->SetAxialLoad(in.Next());
    w->SetUnbracedLength(in.Next());
    w->SetK(in.Next());
    w->SetAngle1(in.Next());
    // A design the input rules refuse, or a step that divides by zero, is an answer; anything
    // else escaping Calculate is a fault the run must stop at.
    try {
        w->Calculate();
    } catch (const InputError&) {
    } catch (const ArithmeticError&) {
    } catch (const ConversionError&) {
    }
    volatile double keep = ReadEveryResult(*w);
    (void)keep;
    return 0;
}
