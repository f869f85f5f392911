// Fuzzes the analysis inputs: the bytes choose the tieback count and every input of the wall.
// A calculation either returns or raises ArithmeticError; the sanitizers catch anything else.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "calculation4.h"

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size;
    double Next() {
        double v = 0;
        if (size >= sizeof v) {
            std::memcpy(&v, data, sizeof v);
            data += sizeof v;
            size -= sizeof v;
        }
        return v;
    }
};

const tBeamShapes& Shapes() {
    static const auto shapes = [] {
        auto s = std::make_unique<tBeamShapes>();
        std::vector<Variant> row(49, 1.0);
        row[0] = std::string("FUZZ");
        row[29] = 144.0;
        s->AddRow(row.data(), 48, '.');
        return s;
    }();
    return *shapes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int levels = 1 + data[0] % 4;
    const uint8_t units = data[1] % 3;
    Bytes in{data + 2, size - 2};
    std::unique_ptr<tTieback_Level1> w;
    switch (levels) {
        case 1:
            w = std::make_unique<tTieback_Level1>(true);
            break;
        case 2:
            w = std::make_unique<tTieback_Level2>(true);
            break;
        case 3:
            w = std::make_unique<tTieback_Level3>(true);
            break;
        default:
            w = std::make_unique<tTieback_Level4>(true);
    }
    w->SetShapes(1, &Shapes());
    w->SetShapes(2, &Shapes());
    w->SetUnitSystem(units);
    w->SetGeomA(in.Next());
    w->SetGeomB(in.Next());
    if (auto* w2 = dynamic_cast<tTieback_Level2*>(w.get())) w2->SetGeomC(in.Next());
    if (auto* w3 = dynamic_cast<tTieback_Level3*>(w.get())) w3->SetGeomD(in.Next());
    if (auto* w4 = dynamic_cast<tTieback_Level4*>(w.get())) w4->SetGeomE(in.Next());
    for (int i = 0; i < 4; ++i) {
        w->SetPressureX(i, in.Next());
        w->SetPressureW(i, in.Next());
    }
    w->SetE(in.Next());
    w->SetFy(in.Next());
    w->SetLb(in.Next());
    w->SetAngle1(in.Next());
    try {
        w->Calculate();
    } catch (const ArithmeticError&) {
    }
    double sink = 0;
    for (int i = -1; i <= w->GetPointCount(); ++i)
        sink += w->GetShearPoint(i).Value + w->GetDeflectionPoint(i).Value;
    sink += w->GetMaxMoment().Value + w->GetCombinedUtilization() + w->GetTiebackForce1() +
            w->GetReaction2() + w->GetMnOverOmega() + w->GetPnOverOmega();
    volatile double keep = sink;
    (void)keep;
    return 0;
}
