#pragma once
// What the fuzz targets share: the real shape catalogue the build makes, and a walk over every
// result getter of an analysis object, so that the fuzzer reaches and checks all of the engine.

#include <unistd.h>

#include <climits>
#include <memory>
#include <string>

#include "input_rules.h"
#include "levels.h"
#include "shape_database.h"

// The catalogue the build generates, read once. Beside the executable when it was copied there,
// else where the build wrote it.
inline const Catalogue& FuzzCatalogue() {
    static const Catalogue catalogue = [] {
        std::string self(PATH_MAX, '\0');
        const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
        self.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        const std::string beside = self.substr(0, self.find_last_of('/') + 1) + kCatalogueFileName;
        return LoadCatalogue(
            ::access(beside.c_str(), R_OK) == 0 ? beside : TESSALINE_FUZZ_CATALOGUE, '.');
    }();
    return catalogue;
}

// Reads every result of the object, each getter on its own: one that raises (an engine failure
// the program reports) does not keep the others from running. Returns a sum to keep the reads.
inline double ReadEveryResult(const tTieback_Level1& w) {
    double sink = 0;
    auto read = [&](auto getter) {
        try {
            sink += getter();
        } catch (const ArithmeticError&) {
        } catch (const ConversionError&) {
        }
    };
    for (int i = -1; i <= w.GetPointCount(); ++i) {
        for (auto point : {&tTieback_Level1::GetLoadingPoint, &tTieback_Level1::GetShearPoint,
                           &tTieback_Level1::GetMomentPoint, &tTieback_Level1::GetSlopePoint,
                           &tTieback_Level1::GetDeflectionPoint})
            read([&] {
                const DiagramPoint p = (w.*point)(i);
                return p.X + p.Value;
            });
    }
    for (auto extreme : {&tTieback_Level1::GetMaxShear, &tTieback_Level1::GetMaxMoment,
                         &tTieback_Level1::GetMaxDeflection})
        read([&] {
            const DiagramPoint p = (w.*extreme)();
            return p.X + p.Value;
        });
    const int count = w.TiebackCount();
    for (int support = 0; support <= count + 2; ++support)  // one beyond each end too
        read([&] { return w.Reaction(support); });
    for (int tieback = 0; tieback <= count + 1; ++tieback)
        read([&] {
            return w.TiebackForce(tieback) + w.UnbondedLength(tieback) + w.TestLoad(tieback);
        });
    for (auto value : {&tTieback_Level1::GetShoredHeight,
                       &tTieback_Level1::GetTotalLength,
                       &tTieback_Level1::GetEI,
                       &tTieback_Level1::GetArea,
                       &tTieback_Level1::GetIy,
                       &tTieback_Level1::GetRy,
                       &tTieback_Level1::GetJ,
                       &tTieback_Level1::GetHo,
                       &tTieback_Level1::GetRequiredAw,
                       &tTieback_Level1::GetRequiredZx,
                       &tTieback_Level1::GetDeflectionRatio,
                       &tTieback_Level1::GetRequiredEmbedment,
                       &tTieback_Level1::GetTschebotarioffDepth,
                       &tTieback_Level1::GetRts,
                       &tTieback_Level1::GetLp,
                       &tTieback_Level1::GetLr,
                       &tTieback_Level1::GetFcrLTB,
                       &tTieback_Level1::GetMnOverOmega,
                       &tTieback_Level1::GetKLr,
                       &tTieback_Level1::GetFe,
                       &tTieback_Level1::GetFcrAxial,
                       &tTieback_Level1::GetPnOverOmega,
                       &tTieback_Level1::GetCombinedUtilization})
        read([&] { return (w.*value)(); });
    return sink;
}
