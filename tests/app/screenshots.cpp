// Writes screenshots of the main window to a folder, for looking at the layout: the Home page,
// the Tieback Parameters page for each tieback count in both unit systems with each roll-out
// open in turn, and the Charts page filled from a calculation. Not a test; run by hand:
//     QT_QPA_PLATFORM=offscreen app_screenshots <folder>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTest>

#include "MainUnit.h"
#include "calculation.h"
#include "dw_diagram.h"
#include "rollout.h"
#include "startup.h"
#include "tieback_page.h"

namespace {

void Save(TMainForm& w, const QString& folder, const QString& name) {
    QApplication::processEvents();
    w.grab().save(folder + "/" + name + ".png");
}

// The diagrams of a calculation, drawn into the chart renderers as the Calculate command does.
void FillCharts(TMainForm& w) {
    tTieback_Level1* m = w.CurrentModel();
    m->Calculate();
    struct Fill {
        tDiagram2D* d;
        DiagramPoint (tTieback_Level1::*get)(int) const;
    };
    const Fill fills[] = {{w.LoadingDiagram(), &tTieback_Level1::GetLoadingPoint},
                          {w.ShearDiagram(), &tTieback_Level1::GetShearPoint},
                          {w.MomentDiagram(), &tTieback_Level1::GetMomentPoint},
                          {w.SlopeDiagram(), &tTieback_Level1::GetSlopePoint},
                          {w.DeflectionDiagram(), &tTieback_Level1::GetDeflectionPoint}};
    for (const Fill& f : fills) {
        f.d->Clear();
        for (int i = 0; i < m->GetPointCount(); ++i) {
            const DiagramPoint p = (m->*f.get)(i);
            f.d->AddPoint(MakePoint2D(p.X, p.Value));
        }
    }
    w.tabChartsShow();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(folder);
    TMainForm w(DefaultCataloguePath(), MakeUnattendedDialogs());
    if (w.StartupFailed()) return 1;
    w.show();
    QTest::qWait(50);
    Save(w, folder, "home");

    TiebackPage* t = w.tiebackPage();
    w.pgcMain()->setCurrentIndex(TMainForm::kTiebackPage);
    for (int units = 0; units < 2; ++units) {
        t->cbUnitSystem_SelectUnitSystem->setCurrentIndex(units);
        for (int count = 0; count < 4; ++count) {
            t->cbTiebackLevel->setCurrentIndex(count);
            QTest::qWait(20);
            const QString base =
                QStringLiteral("tieback_%1_%2").arg(count + 1).arg(units == 0 ? "ft" : "m");
            Save(w, folder, base + "_geometry");
            if (count == 0 || count == 3) {
                for (Rollout* r : t->rollouts) {
                    if (!r->isVisible() || r->objectName().startsWith("rolloutGeometry")) continue;
                    r->expand();
                    Save(w, folder, base + "_" + r->objectName().mid(7));
                }
            }
        }
    }
    t->cbUnitSystem_SelectUnitSystem->setCurrentIndex(0);
    for (int count = 0; count < 4; ++count) {
        t->cbTiebackLevel->setCurrentIndex(count);
        FillCharts(w);
        QTest::qWait(30);
        w.pgcMain()->setCurrentIndex(TMainForm::kTiebackPage);
        w.DrawLoadingChart();
        Save(w, folder, QStringLiteral("calculated_%1").arg(count + 1));
        w.pgcMain()->setCurrentIndex(TMainForm::kChartsPage);
        Save(w, folder, QStringLiteral("charts_%1").arg(count + 1));
    }
    t->cbUnitSystem_SelectUnitSystem->setCurrentIndex(1);
    t->cbTiebackLevel->setCurrentIndex(1);
    FillCharts(w);
    QTest::qWait(30);
    w.pgcMain()->setCurrentIndex(TMainForm::kChartsPage);
    Save(w, folder, QStringLiteral("charts_2_m"));
    w.resize(1100, 760);
    Save(w, folder, "charts_wide");
    return 0;
}
