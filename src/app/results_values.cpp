// The Results page's texts: every result of the model with its number format and the user's
// decimal separator, the verdicts in maroon when they fail, and the unit captions.

#include <QLabel>

#include "beam_shapes.h"
#include "design_results.h"
#include "number_format.h"
#include "results_page.h"

namespace {

// Writes each result in its own format with the locale's decimal separator.
class Numbers {
  public:
    explicit Numbers(uint8_t units) : sep_(LocaleDecimalSeparator()), units_(units) {}
    QString Text(const Measure& m) const { return QString::fromStdString(ValueText(m, sep_)); }
    // "12.3 kip at 15.25 ft"
    QString Text(const ::Extreme& e) const {
        return QString::fromUtf8(ExtremeText(e, units_, sep_));
    }
    static QString Percent(double ratio) { return QString::fromStdString(FormatPercent(ratio)); }

  private:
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
        lbReactions_Reaction[i - 1]->setText(n.Text(d.Reactions[i - 1]));
    ShowLevelPanels(count);

    lbForces_Shear->setText(n.Text(d.MaxShear));
    lbForces_Moment->setText(n.Text(d.MaxMoment));
    lbForces_Deflection->setText(n.Text(d.MaxDeflection));

    lbDesign_ReqiredAw->setText(n.Text(d.RequiredAw));
    Verdict(lbDesign_AdequateAw, d.ShearAdequate, "Adequate for Shear");
    lbDesign_ReqiredZx->setText(n.Text(d.RequiredZx));
    Verdict(lbDesign_AdequateZx, d.BendingAdequate, "Adequate for Bending");
    lbDesign_ReqiredIx->setText(Numbers::Percent(d.DeflectionRatio));
    Verdict(lbDesign_AdequateIx, d.DeflectionAdequate, "Adequate for Deflection");

    for (int i = 1; i <= count; ++i) {
        const TiebackResult& t = d.Tiebacks[i - 1];
        lbDesign_TiebackForce[i - 1]->setText(n.Text(t.Force));
        lbDesign_UnbondedTiebackLength[i - 1]->setText(n.Text(t.UnbondedLength));
        lbDesign_TestLoad[i - 1]->setText(n.Text(t.TestLoad));
    }

    lbReqs_RequiredEmbedment->setText(n.Text(d.RequiredEmbedment));
    lbReqs_TschebotarioffCheck->setText(n.Text(d.TschebotarioffDepth));

    lbLTBCheck_Lb->setText(n.Text(d.Lb));
    lbLTBCheck_Cb->setText(n.Text(d.Cb));
    lbLTBCheck_ry->setText(n.Text(d.Ry));
    lbLTBCheck_Iy->setText(n.Text(d.Iy));
    lbLTBCheck_h0->setText(n.Text(d.Ho));
    lbLTBCheck_J->setText(n.Text(d.J));
    lbLTBCheck_rts->setText(n.Text(d.Rts));
    lbLTBCheck_Lp->setText(n.Text(d.Lp));
    lbLTBCheck_Lr->setText(n.Text(d.Lr));
    lbLTBCheck_Fcr->setText(n.Text(d.FcrLTB));
    lbLTBCheck_MnQ->setText(n.Text(d.MnOverOmega));

    // Slenderness above 200 is beyond what a compression member should have: maroon.
    SetAlarm(lbALMCheck_KLr, d.KLr.Value > 200);
    lbALMCheck_P->setText(n.Text(d.P));
    lbALMCheck_L->setText(n.Text(d.L));
    lbALMCheck_K->setText(n.Text(d.K));
    lbALMCheck_A->setText(n.Text(d.Area));
    lbALMCheck_KLr->setText(n.Text(d.KLr));
    lbALMCheck_Fe->setText(n.Text(d.Fe));
    lbALMCheck_Fcr->setText(n.Text(d.FcrAxial));
    lbALMCheck_PnQ->setText(n.Text(d.PnOverOmega));

    // Bending and axial load together: more than 100 % of the capacity is maroon.
    const double combined = d.CombinedUtilization;
    SetAlarm(lbCombined_Combined, combined > 1);
    lbCombined_Combined->setText(Numbers::Percent(combined));
}

void ResultsPage::ShowLevelPanels(int count) {
    pnReactions_L2->setVisible(count >= 2);
    pnReactions_L3->setVisible(count >= 3);
    pnReactions_L4->setVisible(count >= 4);
    pnDesign_L2->setVisible(count >= 2);
    pnDesign_L3->setVisible(count >= 3);
    pnDesign_L4->setVisible(count >= 4);
}
