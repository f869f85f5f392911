// The Results page's texts: every result of the model with its number format and the user's
// decimal separator, the verdicts in maroon when they fail, and the unit captions.

#include <QLabel>

#include "beam_shapes.h"
#include "design_results.h"
#include "number_format.h"
#include "results_page.h"

namespace {

// Writes numbers with the locale's decimal separator and units for the design's unit system.
class Numbers {
  public:
    explicit Numbers(uint8_t units) : sep_(LocaleDecimalSeparator()), units_(units) {}
    QString F(double v, int p, int d) const {
        return QString::fromStdString(FormatFixed(v, p, d, sep_));
    }
    QString G(double v) const { return QString::fromStdString(FormatGeneral(v, 15, sep_)); }
    static QString P(double v) { return QString::fromStdString(FormatPercent(v)); }
    // "12.3 kip at 15.25 ft": the value with `decimals` decimals, the depth with two.
    QString Extreme(const ::Extreme& e, int precision, int decimals) const {
        return F(e.Value.Value, precision, decimals) + Unit(e.Value) + QStringLiteral(" at ") +
               F(e.At.Value, 7, 2) + Unit(e.At);
    }

  private:
    QString Unit(const Measure& m) const {
        return QLatin1Char(' ') + QString::fromUtf8(UnitText(m.Kind, units_));
    }
    char sep_;
    uint8_t units_;
};

void Verdict(QLabel* label, bool adequate, const char* adequateText) {
    label->setText(adequate ? QString::fromLatin1(adequateText)
                            : QStringLiteral("Choose another shape"));
    ResultsPage::SetAlarm(label, !adequate);
}

// Unit captions of single labels. The extremes carry their units in their own text; the
// reaction and tieback columns are set in SetUnits.
struct ResultCaption {
    QLabel* ResultsPage::*label;
    Quantity unit;
};
// clang-format off
constexpr ResultCaption kResultCaptions[] = {
    {&ResultsPage::lbDesign_LabelReqiredAw,         Quantity::Area},
    {&ResultsPage::lbDesign_LabelReqiredZx,         Quantity::Modulus},
    {&ResultsPage::lbReqs_LabelRequiredEmbedment,   Quantity::Length},
    {&ResultsPage::lbReqs_LabelTschebotarioffCheck, Quantity::Length},
    {&ResultsPage::lbLTBCheck_RLabelLb,             Quantity::BracedLength},
    {&ResultsPage::lbLTBCheck_Labelry,              Quantity::SectionLength},
    {&ResultsPage::lbLTBCheck_LabelIy,              Quantity::Inertia},
    {&ResultsPage::lbLTBCheck_Labelh0,              Quantity::SectionLength},
    {&ResultsPage::lbLTBCheck_LabelJ,               Quantity::Torsion},
    {&ResultsPage::lbLTBCheck_Labelrts,             Quantity::SectionLength},
    {&ResultsPage::lbLTBCheck_LabelLp,              Quantity::BracedLength},
    {&ResultsPage::lbLTBCheck_LabelLr,              Quantity::BracedLength},
    {&ResultsPage::lbLTBCheck_LabelFcr,             Quantity::Stress},
    {&ResultsPage::lbLTBCheck_LabelMnQ,             Quantity::Moment},
    {&ResultsPage::lbALMCheck_RLabelP,              Quantity::Force},
    {&ResultsPage::lbALMCheck_RLabelL,              Quantity::Length},
    {&ResultsPage::lbALMCheck_LabelA,               Quantity::Area},
    {&ResultsPage::lbALMCheck_LabelFe,              Quantity::Stress},
    {&ResultsPage::lbALMCheck_LabelFcr,             Quantity::Stress},
    {&ResultsPage::lbALMCheck_LabelPnQ,             Quantity::Force},
};
// clang-format on

}  // namespace

void ResultsPage::SetUnits(uint8_t units) {
    const auto text = [units](Quantity q) { return QString::fromUtf8(UnitText(q, units)); };
    for (QLabel* l : lbReactions_LabelReaction) l->setText(text(Quantity::Force));
    for (int i = 0; i < 4; ++i) {
        lbDesign_LabelTiebackForce[i]->setText(text(Quantity::Force));
        lbDesign_LabelUnbondedTiebackLength[i]->setText(text(Quantity::Length));
        lbDesign_LabelTestLoad[i]->setText(text(Quantity::Force));
    }
    for (const ResultCaption& c : kResultCaptions) (this->*c.label)->setText(text(c.unit));
}

void ResultsPage::Show(const DesignResults& d) {
    const Numbers n(d.UnitSystem);
    const int count = d.Levels;

    // Reactions: the tiebacks from the top down, then the pin at L (kips / kN; negative, as
    // the supports push back against the earth pressure).
    for (int i = 1; i <= count + 1; ++i)
        lbReactions_Reaction[i - 1]->setText(n.F(d.Reactions[i - 1].Value, 7, 2));
    ShowLevelPanels(count);

    lbForces_Shear->setText(n.Extreme(d.MaxShear, 7, 1));
    lbForces_Moment->setText(n.Extreme(d.MaxMoment, 7, 1));
    lbForces_Deflection->setText(n.Extreme(d.MaxDeflection, 9, 4));

    lbDesign_ReqiredAw->setText(n.F(d.RequiredAw.Value, 7, 2));
    Verdict(lbDesign_AdequateAw, d.ShearAdequate, "Adequate for Shear");
    lbDesign_ReqiredZx->setText(n.F(d.RequiredZx.Value, 7, 2));
    Verdict(lbDesign_AdequateZx, d.BendingAdequate, "Adequate for Bending");
    lbDesign_ReqiredIx->setText(Numbers::P(d.DeflectionRatio));
    Verdict(lbDesign_AdequateIx, d.DeflectionAdequate, "Adequate for Deflection");

    for (int i = 1; i <= count; ++i) {
        const TiebackResult& t = d.Tiebacks[i - 1];
        lbDesign_TiebackForce[i - 1]->setText(n.F(t.Force.Value, 7, 1));
        lbDesign_UnbondedTiebackLength[i - 1]->setText(n.F(t.UnbondedLength.Value, 7, 1));
        lbDesign_TestLoad[i - 1]->setText(n.F(t.TestLoad.Value, 7, 1));
    }

    lbReqs_RequiredEmbedment->setText(n.F(d.RequiredEmbedment.Value, 7, 2));
    lbReqs_TschebotarioffCheck->setText(n.F(d.TschebotarioffDepth.Value, 7, 2));

    lbLTBCheck_Lb->setText(n.G(d.Lb.Value));
    lbLTBCheck_Cb->setText(n.G(d.Cb.Value));
    lbLTBCheck_ry->setText(n.F(d.Ry.Value, 7, 2));
    lbLTBCheck_Iy->setText(n.F(d.Iy.Value, 7, 2));
    lbLTBCheck_h0->setText(n.F(d.Ho.Value, 7, 2));
    lbLTBCheck_J->setText(n.F(d.J.Value, 7, 2));
    lbLTBCheck_rts->setText(n.F(d.Rts.Value, 7, 1));
    lbLTBCheck_Lp->setText(n.F(d.Lp.Value, 7, 1));
    lbLTBCheck_Lr->setText(n.F(d.Lr.Value, 7, 1));
    lbLTBCheck_Fcr->setText(n.F(d.FcrLTB.Value, 7, 0));
    lbLTBCheck_MnQ->setText(n.F(d.MnOverOmega.Value, 7, 0));

    // Slenderness above 200 is beyond what a compression member should have: maroon.
    SetAlarm(lbALMCheck_KLr, d.KLr.Value > 200);
    lbALMCheck_P->setText(n.G(d.P.Value));
    lbALMCheck_L->setText(n.G(d.L.Value));
    lbALMCheck_K->setText(n.G(d.K.Value));
    lbALMCheck_A->setText(n.F(d.Area.Value, 7, 1));
    lbALMCheck_KLr->setText(n.F(d.KLr.Value, 7, 1));
    lbALMCheck_Fe->setText(n.F(d.Fe.Value, 7, 0));
    lbALMCheck_Fcr->setText(n.F(d.FcrAxial.Value, 7, 0));
    lbALMCheck_PnQ->setText(n.F(d.PnOverOmega.Value, 7, 0));

    // Bending and axial load together: more than 100 % of the capacity is maroon.
    const double combined = d.CombinedUtilization;
    SetAlarm(lbCombined_Combined, combined > 1);
    lbCombined_Combined->setText(n.F(combined * 100, 7, 0) + QLatin1Char('%'));
}

void ResultsPage::ShowLevelPanels(int count) {
    pnReactions_L2->setVisible(count >= 2);
    pnReactions_L3->setVisible(count >= 3);
    pnReactions_L4->setVisible(count >= 4);
    pnDesign_L2->setVisible(count >= 2);
    pnDesign_L3->setVisible(count >= 3);
    pnDesign_L4->setVisible(count >= 4);
}
