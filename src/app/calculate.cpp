// The Calculate command: offer to save, run the current analysis, write every result into the
// Results page with its number format, show the panels of the tieback count and hand the sampled
// diagrams to the five renderers.

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <exception>

#include "MainUnit.h"
#include "beam_shapes.h"
#include "calculation4.h"
#include "dw_diagram.h"
#include "number_format.h"
#include "project_model.h"
#include "results_page.h"
#include "tiebacks.h"

namespace {

// The unit texts of the three extremes: after the value, then after the position.
struct ExtremeTexts {
    const char* shearValue;
    const char* shearAt;
    const char* momentValue;
    const char* momentAt;
    const char* deflectionValue;
    const char* deflectionAt;
};
constexpr ExtremeTexts kExtremeTexts[2] = {
    {" kip at ", " ft", " kip-ft at ", " ft", " in at ", " ft"},  // unit flag 1
    {" kN at ", " m", " kN-m at ", " m", " mm at ", " m"},        // any other flag
};

// Writes numbers with the locale's decimal separator.
class Numbers {
  public:
    Numbers() : sep_(LocaleDecimalSeparator()) {}
    QString F(double v, int p, int d) const {
        return QString::fromStdString(FormatFixed(v, p, d, sep_));
    }
    QString G(double v) const { return QString::fromStdString(FormatGeneral(v, 15, sep_)); }
    static QString P(double v) { return QString::fromStdString(FormatPercent(v)); }
    // "12.3 kip at 15.25 ft": the value with `valueDigits` decimals, the position with two.
    QString Extreme(DiagramPoint p, int precision, int decimals, const char* valueText,
                    const char* atText) const {
        return F(p.Value, precision, decimals) + QLatin1String(valueText) + F(p.X, 7, 2) +
               QLatin1String(atText);
    }

  private:
    char sep_;
};

void Verdict(QLabel* label, bool adequate, const char* adequateText) {
    label->setText(adequate ? QString::fromLatin1(adequateText)
                            : QStringLiteral("Choose another shape"));
    ResultsPage::SetAlarm(label, !adequate);
}

}  // namespace

void TMainForm::btnTieback1_CalculateClick() {
    OfferSaveBeforeCalculating();
    tTieback_Level1* model = CurrentModel();
    if (!model) return;
    try {
        model->Calculate();
        ShowResults(*model);
        pgcMain_->setCurrentIndex(kResultsPage);
        ShowResultDiagrams(*model);
    } catch (const std::exception& e) {
        // A getter that fails after a finished calculation would leave the Results page
        // enabled with a mix of new and old numbers; writing an input back unchanged marks
        // the object as needing calculation again, as a failed calculation leaves it.
        if (!model->NeedsCalculation()) model->SetK(model->K());
        dialogs_->ShowMessage(this, WindowDialogs::MessageKind::Error, QStringLiteral("Tessaline"),
                              QString::fromLocal8Bit(e.what()));
    }
    // The pages follow the object's mark at once rather than on the next tick.
    timerMainTimer();
}

void TMainForm::ShowResults(const tTieback_Level1& m) {
    ResultsPage* r = results_;
    const Numbers n;
    const int count = TiebackCount(m);
    const ExtremeTexts& t = kExtremeTexts[m.UnitSystem() == kUnitsUS ? 0 : 1];

    // Reactions: the tiebacks from the top down, then the pin at L (kips / kN; negative, as
    // the supports push back against the earth pressure).
    for (int i = 1; i <= count + 1; ++i)
        r->lbReactions_Reaction[i - 1]->setText(n.F(ReactionOf(m, i), 7, 2));
    ShowLevelPanels(count);

    r->lbForces_Shear->setText(n.Extreme(m.GetMaxShear(), 7, 1, t.shearValue, t.shearAt));
    r->lbForces_Moment->setText(n.Extreme(m.GetMaxMoment(), 7, 1, t.momentValue, t.momentAt));
    r->lbForces_Deflection->setText(
        n.Extreme(m.GetMaxDeflection(), 9, 4, t.deflectionValue, t.deflectionAt));

    r->lbDesign_ReqiredAw->setText(n.F(m.GetRequiredAw(), 7, 2));
    Verdict(r->lbDesign_AdequateAw, m.IsShearAdequate(), "Adequate for Shear");
    r->lbDesign_ReqiredZx->setText(n.F(m.GetRequiredZx(), 7, 2));
    Verdict(r->lbDesign_AdequateZx, m.IsBendingAdequate(), "Adequate for Bending");
    r->lbDesign_ReqiredIx->setText(Numbers::P(m.GetDeflectionRatio()));
    Verdict(r->lbDesign_AdequateIx, m.IsDeflectionAdequate(), "Adequate for Deflection");

    for (int i = 1; i <= count; ++i) {
        const TiebackDesign t = TiebackDesignOf(m, i);
        r->lbDesign_TiebackForce[i - 1]->setText(n.F(t.Force, 7, 1));
        r->lbDesign_UnbondedTiebackLength[i - 1]->setText(n.F(t.UnbondedLength, 7, 1));
        r->lbDesign_TestLoad[i - 1]->setText(n.F(t.TestLoad, 7, 1));
    }

    r->lbReqs_RequiredEmbedment->setText(n.F(m.GetRequiredEmbedment(), 7, 2));
    r->lbReqs_TschebotarioffCheck->setText(n.F(m.GetTschebotarioffDepth(), 7, 2));

    r->lbLTBCheck_Lb->setText(n.G(m.Lb()));
    r->lbLTBCheck_Cb->setText(n.G(m.Cb()));
    r->lbLTBCheck_ry->setText(n.F(m.GetRy(), 7, 2));
    r->lbLTBCheck_Iy->setText(n.F(m.GetIy(), 7, 2));
    r->lbLTBCheck_h0->setText(n.F(m.GetHo(), 7, 2));
    r->lbLTBCheck_J->setText(n.F(m.GetJ(), 7, 2));
    r->lbLTBCheck_rts->setText(n.F(m.GetRts(), 7, 1));
    r->lbLTBCheck_Lp->setText(n.F(m.GetLp(), 7, 1));
    r->lbLTBCheck_Lr->setText(n.F(m.GetLr(), 7, 1));
    r->lbLTBCheck_Fcr->setText(n.F(m.GetFcrLTB(), 7, 0));
    r->lbLTBCheck_MnQ->setText(n.F(m.GetMnOverOmega(), 7, 0));

    // Slenderness above 200 is beyond what a compression member should have: maroon.
    const double klr = m.GetKLr();
    ResultsPage::SetAlarm(r->lbALMCheck_KLr, klr > 200);
    r->lbALMCheck_P->setText(n.G(m.AxialLoad()));
    r->lbALMCheck_L->setText(n.G(m.UnbracedLength()));
    r->lbALMCheck_K->setText(n.G(m.K()));
    r->lbALMCheck_A->setText(n.F(m.GetArea(), 7, 1));
    r->lbALMCheck_KLr->setText(n.F(klr, 7, 1));
    r->lbALMCheck_Fe->setText(n.F(m.GetFe(), 7, 0));
    r->lbALMCheck_Fcr->setText(n.F(m.GetFcrAxial(), 7, 0));
    r->lbALMCheck_PnQ->setText(n.F(m.GetPnOverOmega(), 7, 0));

    // Bending and axial load together: more than 100 % of the capacity is maroon.
    const double combined = m.GetCombinedUtilization();
    ResultsPage::SetAlarm(r->lbCombined_Combined, combined > 1);
    r->lbCombined_Combined->setText(n.F(combined * 100, 7, 0) + QLatin1Char('%'));
}

void TMainForm::ShowLevelPanels(int count) {
    ResultsPage* r = results_;
    r->pnReactions_L2->setVisible(count >= 2);
    r->pnReactions_L3->setVisible(count >= 3);
    r->pnReactions_L4->setVisible(count >= 4);
    r->pnDesign_L2->setVisible(count >= 2);
    r->pnDesign_L3->setVisible(count >= 3);
    r->pnDesign_L4->setVisible(count >= 4);
}

void TMainForm::ShowResultDiagrams(const tTieback_Level1& m) {
    struct Fill {
        tDiagram2D* renderer;
        DiagramPoint (tTieback_Level1::*point)(int) const;
        void (TMainForm::*draw)();
    };
    const Fill fills[] = {
        {loadingDiagram_.get(), &tTieback_Level1::GetLoadingPoint, &TMainForm::DrawLoadingChart},
        {shearDiagram_.get(), &tTieback_Level1::GetShearPoint, &TMainForm::DrawShearChart},
        {momentDiagram_.get(), &tTieback_Level1::GetMomentPoint, &TMainForm::DrawMomentChart},
        {slopeDiagram_.get(), &tTieback_Level1::GetSlopePoint, &TMainForm::DrawSlopeChart},
        {deflectionDiagram_.get(), &tTieback_Level1::GetDeflectionPoint,
         &TMainForm::DrawDeflectionChart},
    };
    const int points = m.GetPointCount();
    for (const Fill& f : fills) {
        if (!f.renderer) continue;
        f.renderer->Clear();
        // Point by point in index order: at a support the two values of the jump keep their
        // order.
        for (int i = 0; i < points; ++i) {
            const DiagramPoint p = (m.*f.point)(i);
            f.renderer->AddPoint(MakePoint2D(p.X, p.Value));
        }
        (this->*f.draw)();
    }
}
