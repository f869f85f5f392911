// The input panel of the Tieback Parameters page: which roll-outs show for a tieback count,
// the accordion, the value handlers that write into the analysis objects, and the refresh that
// fills the panel from an object.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "main_window.h"
#include "beam_shapes.h"
#include "levels.h"
#include "number_format.h"
#include "rollout.h"
#include "tieback_page.h"
#include "value_edit.h"

namespace {

// The roll-outs by name, in the order the accordion checks them.
const char* const kRolloutNames[] = {
    "rolloutUnitSystem",  "rolloutGeometry",      "rolloutGeometry2",    "rolloutGeometry3",
    "rolloutGeometry4",   "rolloutEarthPressure", "rolloutProperties",   "rolloutBeamShape",
    "rolloutTiebackData", "rolloutTiebackData2",  "rolloutTiebackData3", "rolloutTiebackData4",
    "rolloutLTBCheck",    "rolloutALMCheck",      "rolloutInfo",
};

}  // namespace

void TMainForm::ConnectInputs() {
    TiebackPage* t = tieback_;
    connect(t->cbTiebackLevel, &QComboBox::currentIndexChanged, this,
            [this] { cbTiebackLevelChange(); });
    connect(t->cbUnitSystem_SelectUnitSystem, &QComboBox::currentIndexChanged, this,
            [this] { cbUnitSystem_SelectUnitSystemChange(); });
    connect(t->cbBeamShape_SelectBeamShape, &QComboBox::currentIndexChanged, this,
            [this] { cbBeamShape_SelectBeamShapeChange(); });
    for (Rollout* r : t->rollouts)
        connect(r, &Rollout::expanded, this, [this, r] { rolloutExpand(r->objectName()); });

    // An edit whose handler reads the edit that raised it.
    auto bySender = [this](ValueEdit* edit, void (TMainForm::*handler)(ValueEdit*)) {
        if (edit)
            connect(edit, &ValueEdit::valueChanged, this,
                    [this, edit, handler] { (this->*handler)(edit); });
    };
    auto plain = [this](ValueEdit* edit, void (TMainForm::*handler)()) {
        connect(edit, &ValueEdit::valueChanged, this, handler);
    };
    for (const TiebackPage::GeometryInputs& g : t->geometry) {
        bySender(g.a, &TMainForm::veGeometry_aValueChanged);
        bySender(g.b, &TMainForm::veGeometry_bValueChanged);
        bySender(g.c, &TMainForm::veGeometry_cValueChanged);
        bySender(g.d, &TMainForm::veGeometry_dValueChanged);
        bySender(g.e, &TMainForm::veGeometry_eValueChanged);
    }
    for (const TiebackPage::TiebackInputs& d : t->tiebackData) {
        bySender(d.angle[0], &TMainForm::veTiebackData_AngleValueChanged);
        bySender(d.angle[1], &TMainForm::veTiebackData_Angle2ValueChanged);
        bySender(d.angle[2], &TMainForm::veTiebackData_Angle3ValueChanged);
        bySender(d.angle[3], &TMainForm::veTiebackData_Angle4ValueChanged);
    }
    // x0 and x3 are derived from the geometry and take no typing.
    for (ValueEdit* e : {t->veEarthPressure_x[1], t->veEarthPressure_x[2], t->veEarthPressure_w[0],
                         t->veEarthPressure_w[1], t->veEarthPressure_w[2], t->veEarthPressure_w[3]})
        plain(e, &TMainForm::veEarthPressureValueChanged);
    plain(t->veProperties_E, &TMainForm::veProperties_EValueChanged);
    plain(t->veProperties_fy, &TMainForm::veProperties_fyValueChanged);
    plain(t->veProperties_MaxDeflection, &TMainForm::veProperties_MaxDeflectionValueChanged);
    plain(t->veLTBCheck_Lb, &TMainForm::veLTBCheck_LbValueChanged);
    plain(t->veLTBCheck_Cb, &TMainForm::veLTBCheck_CbValueChanged);
    plain(t->veALMCheck_P, &TMainForm::veALMCheck_PValueChanged);
    plain(t->veALMCheck_L, &TMainForm::veALMCheck_LValueChanged);
    plain(t->veALMCheck_K, &TMainForm::veALMCheck_KValueChanged);
}

// --- tieback count and roll-outs -------------------------------------------------------------

void TMainForm::cbTiebackLevelChange() {
    const int index = CountIndex();
    ShowLevelInputs(index);
    for (int i = 0; i < 4; ++i) tieback_->imgExplanation[i]->setVisible(i == index);
    if (index >= 0 && index < 4) tieback_->geometry[index].rollout->expand();
    RefreshInputs(index);
}

void TMainForm::ShowLevelInputs(int index) {
    for (int i = 0; i < 4; ++i) {
        tieback_->geometry[i].rollout->setVisible(i == index);
        tieback_->tiebackData[i].rollout->setVisible(i == index);
    }
    // Each roll-out in turn goes to the top of the stack, so the stack ends in this order
    // reversed: Unit System first, Project Information last.
    TiebackPage* t = tieback_;
    Rollout* const order[] = {t->rolloutInfo,
                              t->rolloutALMCheck,
                              t->rolloutLTBCheck,
                              t->tiebackData[3].rollout,
                              t->tiebackData[2].rollout,
                              t->tiebackData[1].rollout,
                              t->tiebackData[0].rollout,
                              t->rolloutBeamShape,
                              t->rolloutProperties,
                              t->rolloutEarthPressure,
                              t->geometry[3].rollout,
                              t->geometry[2].rollout,
                              t->geometry[1].rollout,
                              t->geometry[0].rollout,
                              t->rolloutUnitSystem};
    for (Rollout* r : order) {
        t->rolloutStack->removeWidget(r);
        t->rolloutStack->insertWidget(0, r);
    }
    t->RelayoutStack();
}

void TMainForm::rolloutExpand(const QString& name) {
    if (collapsingRollouts_) return;
    collapsingRollouts_ = true;
    CollapseOtherRollouts(name);
    collapsingRollouts_ = false;
}

void TMainForm::CollapseOtherRollouts(const QString& name) {
    for (const char* other : kRolloutNames) {
        if (name == QLatin1String(other)) continue;
        if (auto* r = tieback_->findChild<Rollout*>(QLatin1String(other))) r->collapse();
    }
}

// --- geometry --------------------------------------------------------------------------------

void TMainForm::veGeometry_aValueChanged(ValueEdit* sender) {
    if (!ready_ || refreshing_) return;
    const double v = sender->value();
    for (tTieback_Level1* m : {Model(0), Model(1), Model(2), Model(3)}) m->SetGeomA(v);
    UpdateGeometry(CountIndex());
}

void TMainForm::veGeometry_bValueChanged(ValueEdit* sender) {
    if (!ready_ || refreshing_) return;
    const double v = sender->value();
    for (tTieback_Level1* m : {Model(0), Model(1), Model(2), Model(3)}) m->SetGeomB(v);
    UpdateGeometry(CountIndex());
}

void TMainForm::veGeometry_cValueChanged(ValueEdit* sender) {
    if (!ready_ || refreshing_) return;
    const double v = sender->value();
    for (tTieback_Level1* m : {Model(1), Model(2), Model(3)}) m->SetSpanHeight(2, v);
    UpdateGeometry(CountIndex());
}

void TMainForm::veGeometry_dValueChanged(ValueEdit* sender) {
    if (!ready_ || refreshing_) return;
    const double v = sender->value();
    for (tTieback_Level1* m : {Model(2), Model(3)}) m->SetSpanHeight(3, v);
    UpdateGeometry(CountIndex());
}

void TMainForm::veGeometry_eValueChanged(ValueEdit* sender) {
    if (!ready_ || refreshing_) return;
    level4Model_->SetGeomE(sender->value());
    UpdateGeometry(CountIndex());
}

void TMainForm::UpdateGeometry(int index) {
    tTieback_Level1* m = Model(index);
    if (!m) return;
    // The earth-pressure diagram follows the geometry: the top point at the top of the wall,
    // the plateau from the first tieback to the bottom of excavation, the end at L.
    m->SetPressureX(0, 0);
    m->SetPressureX(1, m->GeomA());
    m->SetPressureX(2, m->GetShoredHeight());
    m->SetPressureX(3, m->GetTotalLength());
    if (!refreshing_) RefreshInputs(index);
}

// --- earth pressure and the shared inputs -------------------------------------------------------

void TMainForm::veEarthPressureValueChanged() {
    if (!ready_ || refreshing_) return;
    const TiebackPage* t = tieback_;
    const double x1 = t->veEarthPressure_x[1]->value();
    const double x2 = t->veEarthPressure_x[2]->value();
    const double w0 = t->veEarthPressure_w[0]->value();
    const double w1 = t->veEarthPressure_w[1]->value();
    const double w2 = t->veEarthPressure_w[2]->value();
    const double w3 = t->veEarthPressure_w[3]->value();
    for (tTieback_Level1* m : {Model(0), Model(1), Model(2), Model(3)}) {
        m->SetPressureX(1, x1);
        m->SetPressureX(2, x2);
        m->SetPressureW(0, w0);
        m->SetPressureW(1, w1);
        m->SetPressureW(2, w2);
        m->SetPressureW(3, w3);
    }
    RefreshInputs(CountIndex());
}

namespace {

// Runs `set` on each object that exists, in the order One to Four.
template <typename Model, typename Set>
void ForEach(std::initializer_list<Model*> models, Set set) {
    for (Model* m : models)
        if (m) set(*m);
}

}  // namespace

void TMainForm::veProperties_EValueChanged() {
    if (!ready_) return;
    const double v = tieback_->veProperties_E->value();
    ForEach({Model(0), Model(1), Model(2), Model(3)}, [v](tTieback_Level1& m) { m.SetE(v); });
}

void TMainForm::veProperties_fyValueChanged() {
    if (!ready_) return;
    const double v = tieback_->veProperties_fy->value();
    ForEach({Model(0), Model(1), Model(2), Model(3)}, [v](tTieback_Level1& m) { m.SetFy(v); });
}

void TMainForm::veProperties_MaxDeflectionValueChanged() {
    if (!ready_) return;
    const double v = tieback_->veProperties_MaxDeflection->value();
    ForEach({Model(0), Model(1), Model(2), Model(3)},
            [v](tTieback_Level1& m) { m.SetMaxDeflection(v); });
}

void TMainForm::veTiebackData_AngleValueChanged(ValueEdit* sender) {
    if (!ready_) return;
    const double v = sender->value();
    ForEach({Model(0), Model(1), Model(2), Model(3)}, [v](tTieback_Level1& m) { m.SetAngle1(v); });
}

void TMainForm::veTiebackData_Angle2ValueChanged(ValueEdit* sender) {
    if (!ready_) return;
    const double v = sender->value();
    ForEach({Model(1), Model(2), Model(3)}, [v](tTieback_Level1& m) { m.SetTiebackAngle(2, v); });
}

void TMainForm::veTiebackData_Angle3ValueChanged(ValueEdit* sender) {
    if (!ready_) return;
    const double v = sender->value();
    ForEach({Model(2), Model(3)}, [v](tTieback_Level1& m) { m.SetTiebackAngle(3, v); });
}

void TMainForm::veTiebackData_Angle4ValueChanged(ValueEdit* sender) {
    if (!ready_) return;
    if (level4Model_) level4Model_->SetAngle4(sender->value());
}

void TMainForm::veLTBCheck_LbValueChanged() {
    if (!ready_) return;
    const double v = tieback_->veLTBCheck_Lb->value();
    ForEach({Model(0), Model(1), Model(2), Model(3)}, [v](tTieback_Level1& m) { m.SetLb(v); });
}

void TMainForm::veLTBCheck_CbValueChanged() {
    if (!ready_) return;
    const double v = tieback_->veLTBCheck_Cb->value();
    ForEach({Model(0), Model(1), Model(2), Model(3)}, [v](tTieback_Level1& m) { m.SetCb(v); });
}

void TMainForm::veALMCheck_PValueChanged() {
    if (!ready_) return;
    const double v = tieback_->veALMCheck_P->value();
    ForEach({Model(0), Model(1), Model(2), Model(3)},
            [v](tTieback_Level1& m) { m.SetAxialLoad(v); });
}

void TMainForm::veALMCheck_LValueChanged() {
    if (!ready_) return;
    const double v = tieback_->veALMCheck_L->value();
    ForEach({Model(0), Model(1), Model(2), Model(3)},
            [v](tTieback_Level1& m) { m.SetUnbracedLength(v); });
}

void TMainForm::veALMCheck_KValueChanged() {
    if (!ready_) return;
    const double v = tieback_->veALMCheck_K->value();
    ForEach({Model(0), Model(1), Model(2), Model(3)}, [v](tTieback_Level1& m) { m.SetK(v); });
}

// --- beam shape --------------------------------------------------------------------------------

void TMainForm::cbBeamShape_SelectBeamShapeChange() {
    const int index = tieback_->cbBeamShape_SelectBeamShape->currentIndex();
    if (ready_)
        ForEach({Model(0), Model(1), Model(2), Model(3)},
                [index](tTieback_Level1& m) { m.SetShapeIndex(index); });
    const tBeamShapes* list = tieback_->cbUnitSystem_SelectUnitSystem->currentIndex() == 0
                                  ? shapesUS_.get()
                                  : shapesSI_.get();
    const tBeamShape* row = list ? list->Items(index) : nullptr;
    if (!row) {
        for (QLabel* l : {tieback_->lbBeamShape_Aw, tieback_->lbBeamShape_I,
                          tieback_->lbBeamShape_Z, tieback_->lbBeamShape_S})
            l->clear();
        return;
    }
    const char sep = LocaleDecimalSeparator();
    tieback_->lbBeamShape_Aw->setText(
        QString::fromStdString(FormatGeneral(row->GetWebArea(), 15, sep)));
    tieback_->lbBeamShape_I->setText(
        QString::fromStdString(VariantToText(row->GetColumn(tBeamShape::kIx), sep)));
    tieback_->lbBeamShape_Z->setText(
        QString::fromStdString(VariantToText(row->GetColumn(tBeamShape::kZx), sep)));
    tieback_->lbBeamShape_S->setText(
        QString::fromStdString(VariantToText(row->GetColumn(tBeamShape::kSx), sep)));
}

// --- refresh -------------------------------------------------------------------------------------

void TMainForm::RefreshInputs(int index) {
    tTieback_Level1* m = Model(index);
    if (!m) return;
    TiebackPage* t = tieback_;
    refreshing_ = true;
    const auto done = qScopeGuard([this] { refreshing_ = false; });

    // The selector mirrors the object's unit flag; its handler does not run for this.
    {
        QSignalBlocker block(t->cbUnitSystem_SelectUnitSystem);
        switch (m->UnitSystem()) {
            case kUnitsUS:
                t->cbUnitSystem_SelectUnitSystem->setCurrentIndex(0);
                break;
            case kUnitsSI:
                t->cbUnitSystem_SelectUnitSystem->setCurrentIndex(1);
                break;
            case 0:
                t->cbUnitSystem_SelectUnitSystem->setCurrentIndex(-1);
                break;
            default:
                break;
        }
    }

    const TiebackPage::GeometryInputs& g = t->geometry[index];
    g.a->setValue(m->GeomA());
    g.b->setValue(m->GeomB());
    // The heights below tieback 2..4 of the counts that have them (c, d, e).
    ValueEdit* const below[] = {g.c, g.d, g.e};
    for (int k = 2; k <= m->TiebackCount(); ++k) below[k - 2]->setValue(m->SpanHeight(k));
    g.h->setValue(m->GetShoredHeight());
    g.L->setValue(m->GetTotalLength());

    for (int i = 0; i < 4; ++i) {
        t->veEarthPressure_x[i]->setValue(m->GetPressureX(i));
        t->veEarthPressure_w[i]->setValue(m->GetPressureW(i));
    }

    t->veProperties_E->setValue(m->ElasticModulus());
    t->veProperties_fy->setValue(m->YieldStress());
    t->veProperties_MaxDeflection->setValue(m->MaxDeflection());
    t->veLTBCheck_Lb->setValue(m->Lb());
    t->veLTBCheck_Cb->setValue(m->Cb());
    t->veALMCheck_P->setValue(m->AxialLoad());
    t->veALMCheck_L->setValue(m->UnbracedLength());
    t->veALMCheck_K->setValue(m->K());

    {
        QSignalBlocker block(t->cbBeamShape_SelectBeamShape);
        t->cbBeamShape_SelectBeamShape->setCurrentIndex(m->ShapeIndex());
    }
    cbBeamShape_SelectBeamShapeChange();

    const TiebackPage::TiebackInputs& d = t->tiebackData[index];
    for (int k = 1; k <= m->TiebackCount(); ++k) d.angle[k - 1]->setValue(m->TiebackAngle(k));

    FillEarthPressureSketch();
    DrawLoadingChart();
}
