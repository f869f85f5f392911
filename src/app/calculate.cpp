// The Calculate command: offer to save, run the current analysis, write every result into the
// Results page with its number format, show the panels of the tieback count and hand the sampled
// diagrams to the five renderers.

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <exception>

#include "main_window.h"
#include "beam_shapes.h"
#include "levels.h"
#include "design_results.h"
#include "diagram_renderer.h"
#include "input_rules.h"
#include "number_format.h"
#include "project_model.h"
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

}  // namespace

void TMainForm::btnTieback1_CalculateClick() {
    OfferSaveBeforeCalculating();
    tTieback_Level1* model = CurrentModel();
    if (!model) return;
    try {
        model->Calculate();
        ShowResults(ResultsOf(*model));
        pgcMain_->setCurrentIndex(kResultsPage);
        ShowResultDiagrams(*model);
    } catch (const InputError& e) {
        // The rules refused the design before anything was calculated: the message names the
        // input, with the numbers as the user writes them.
        dialogs_->ShowMessage(this, WindowDialogs::MessageKind::Error, QStringLiteral("Tessaline"),
                              QString::fromStdString(e.Message(LocaleDecimalSeparator())));
    } catch (const TessalineError& e) {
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

void TMainForm::ShowResults(const DesignResults& d) {
    ResultsPage* r = results_;
    const Numbers n(d.UnitSystem);
    const int count = d.Levels;

    // Reactions: the tiebacks from the top down, then the pin at L (kips / kN; negative, as
    // the supports push back against the earth pressure).
    for (int i = 1; i <= count + 1; ++i)
        r->lbReactions_Reaction[i - 1]->setText(n.F(d.Reactions[i - 1].Value, 7, 2));
    ShowLevelPanels(count);

    r->lbForces_Shear->setText(n.Extreme(d.MaxShear, 7, 1));
    r->lbForces_Moment->setText(n.Extreme(d.MaxMoment, 7, 1));
    r->lbForces_Deflection->setText(n.Extreme(d.MaxDeflection, 9, 4));

    r->lbDesign_ReqiredAw->setText(n.F(d.RequiredAw.Value, 7, 2));
    Verdict(r->lbDesign_AdequateAw, d.ShearAdequate, "Adequate for Shear");
    r->lbDesign_ReqiredZx->setText(n.F(d.RequiredZx.Value, 7, 2));
    Verdict(r->lbDesign_AdequateZx, d.BendingAdequate, "Adequate for Bending");
    r->lbDesign_ReqiredIx->setText(Numbers::P(d.DeflectionRatio));
    Verdict(r->lbDesign_AdequateIx, d.DeflectionAdequate, "Adequate for Deflection");

    for (int i = 1; i <= count; ++i) {
        const TiebackResult& t = d.Tiebacks[i - 1];
        r->lbDesign_TiebackForce[i - 1]->setText(n.F(t.Force.Value, 7, 1));
        r->lbDesign_UnbondedTiebackLength[i - 1]->setText(n.F(t.UnbondedLength.Value, 7, 1));
        r->lbDesign_TestLoad[i - 1]->setText(n.F(t.TestLoad.Value, 7, 1));
    }

    r->lbReqs_RequiredEmbedment->setText(n.F(d.RequiredEmbedment.Value, 7, 2));
    r->lbReqs_TschebotarioffCheck->setText(n.F(d.TschebotarioffDepth.Value, 7, 2));

    r->lbLTBCheck_Lb->setText(n.G(d.Lb.Value));
    r->lbLTBCheck_Cb->setText(n.G(d.Cb.Value));
    r->lbLTBCheck_ry->setText(n.F(d.Ry.Value, 7, 2));
    r->lbLTBCheck_Iy->setText(n.F(d.Iy.Value, 7, 2));
    r->lbLTBCheck_h0->setText(n.F(d.Ho.Value, 7, 2));
    r->lbLTBCheck_J->setText(n.F(d.J.Value, 7, 2));
    r->lbLTBCheck_rts->setText(n.F(d.Rts.Value, 7, 1));
    r->lbLTBCheck_Lp->setText(n.F(d.Lp.Value, 7, 1));
    r->lbLTBCheck_Lr->setText(n.F(d.Lr.Value, 7, 1));
    r->lbLTBCheck_Fcr->setText(n.F(d.FcrLTB.Value, 7, 0));
    r->lbLTBCheck_MnQ->setText(n.F(d.MnOverOmega.Value, 7, 0));

    // Slenderness above 200 is beyond what a compression member should have: maroon.
    ResultsPage::SetAlarm(r->lbALMCheck_KLr, d.KLr.Value > 200);
    r->lbALMCheck_P->setText(n.G(d.P.Value));
    r->lbALMCheck_L->setText(n.G(d.L.Value));
    r->lbALMCheck_K->setText(n.G(d.K.Value));
    r->lbALMCheck_A->setText(n.F(d.Area.Value, 7, 1));
    r->lbALMCheck_KLr->setText(n.F(d.KLr.Value, 7, 1));
    r->lbALMCheck_Fe->setText(n.F(d.Fe.Value, 7, 0));
    r->lbALMCheck_Fcr->setText(n.F(d.FcrAxial.Value, 7, 0));
    r->lbALMCheck_PnQ->setText(n.F(d.PnOverOmega.Value, 7, 0));

    // Bending and axial load together: more than 100 % of the capacity is maroon.
    const double combined = d.CombinedUtilization;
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
