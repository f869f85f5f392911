#include "tiebacks.h"

#include "calculation4.h"

int TiebackCount(const tTieback_Level1& m) {
    return m.TiebackCount();
}

double ReactionOf(const tTieback_Level1& m, int support) {
    return m.Reaction(support);
}

TiebackDesign TiebackDesignOf(const tTieback_Level1& m, int tieback) {
    const auto* m2 = dynamic_cast<const tTieback_Level2*>(&m);
    const auto* m3 = dynamic_cast<const tTieback_Level3*>(&m);
    const auto* m4 = dynamic_cast<const tTieback_Level4*>(&m);
    if (tieback == 1) return {m.GetTiebackForce1(), m.GetUnbondedLength1(), m.GetTestLoad1()};
    if (tieback == 2 && m2)
        return {m2->GetTiebackForce2(), m2->GetUnbondedLength2(), m2->GetTestLoad2()};
    if (tieback == 3 && m3)
        return {m3->GetTiebackForce3(), m3->GetUnbondedLength3(), m3->GetTestLoad3()};
    if (tieback == 4 && m4)
        return {m4->GetTiebackForce4(), m4->GetUnbondedLength4(), m4->GetTestLoad4()};
    return {};
}
