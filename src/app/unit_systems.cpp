// The two unit systems: what a change of the unit selector does to the analysis objects, and
// every unit caption of the window and of the renderers.

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include "main_window.h"
#include "beam_shapes.h"
#include "levels.h"
#include "design_results.h"
#include "diagram_renderer.h"
#include "results_page.h"
#include "tieback_page.h"

namespace {

// Default steel for each system: E and fy in ksi or MPa.
struct UnitDefaults {
    uint8_t units;
    double E;
    double fy;
};
constexpr UnitDefaults kDefaults[] = {{kUnitsUS, 29000, 50}, {kUnitsSI, 200000, 340}};

// Unit captions of the input panel: control, the text before the unit, its kind, the text after.
struct InputCaption {
    const char* control;
    const char* before;
    Quantity unit;
    const char* after;
};
// clang-format off
constexpr InputCaption kInputCaptions[] = {
    {"lbEarthPressure_LabelX",          "x (",              Quantity::Length,       ")"},
    {"lbEarthPressure_LabelW",          "w (",              Quantity::LineLoad,     ")"},
    {"lbProperties_LabelE",             "E (",              Quantity::Stress,       ")"},
    {"lbProperties_Label_fy",           "fy (",             Quantity::Stress,       ")"},
    {"lbProperties_LabelMaxDeflection", "Max Deflection (", Quantity::Deflection,   ")"},
    {"lbBeamShape_LabelAw",             "Aw (",             Quantity::Area,         ")"},
    {"lbBeamShape_Label_I",             "I (",              Quantity::Inertia,      ")"},
    {"lbBeamShape_LabelZ",              "Z (",              Quantity::Modulus,      ")"},
    {"lbBeamShape_LabelS",              "S (",              Quantity::Modulus,      ")"},
    {"lbLTBCheck_LabelLb",              "(",                Quantity::BracedLength, ") Distance between braced points"},
    {"lbALMCheck_LabelP",               "(",                Quantity::Force,        ")"},
    {"lbALMCheck_LabelL",               "(",                Quantity::Length,       ") Unbraced Length"},
};
// clang-format on

// The five renderers, in the order of the diagrams.
constexpr tDiagram2D* (TMainForm::*kRenderers[])() const = {
    &TMainForm::LoadingDiagram, &TMainForm::ShearDiagram, &TMainForm::MomentDiagram,
    &TMainForm::SlopeDiagram, &TMainForm::DeflectionDiagram};

// Unit captions of the Results page. The extremes carry their units in their own text.
struct ResultCaption {
    const char* control;
    Quantity unit;
};
// clang-format off
constexpr ResultCaption kResultCaptions[] = {
    {"lbReactions_LabelReaction1",           Quantity::Force},
    {"lbReactions_LabelReaction2",           Quantity::Force},
    {"lbReactions_LabelReaction3",           Quantity::Force},
    {"lbReactions_LabelReaction4",           Quantity::Force},
    {"lbReactions_LabelReaction5",           Quantity::Force},
    {"lbDesign_LabelReqiredAw",              Quantity::Area},
    {"lbDesign_LabelReqiredZx",              Quantity::Modulus},
    {"lbDesign_LabelTiebackForce",           Quantity::Force},
    {"lbDesign_LabelTiebackForce2",          Quantity::Force},
    {"lbDesign_LabelTiebackForce3",          Quantity::Force},
    {"lbDesign_LabelTiebackForce4",          Quantity::Force},
    {"lbDesign_LabelUnbondedTiebackLength",  Quantity::Length},
    {"lbDesign_LabelUnbondedTiebackLength2", Quantity::Length},
    {"lbDesign_LabelUnbondedTiebackLength3", Quantity::Length},
    {"lbDesign_LabelUnbondedTiebackLength4", Quantity::Length},
    {"lbDesign_LabelTestLoad",               Quantity::Force},
    {"lbDesign_LabelTestLoad2",              Quantity::Force},
    {"lbDesign_LabelTestLoad3",              Quantity::Force},
    {"lbDesign_LabelTestLoad4",              Quantity::Force},
    {"lbReqs_LabelRequiredEmbedment",        Quantity::Length},
    {"lbReqs_LabelTschebotarioffCheck",      Quantity::Length},
    {"lbLTBCheck_RLabelLb",                  Quantity::BracedLength},
    {"lbLTBCheck_Labelry",                   Quantity::SectionLength},
    {"lbLTBCheck_LabelIy",                   Quantity::Inertia},
    {"lbLTBCheck_Labelh0",                   Quantity::SectionLength},
    {"lbLTBCheck_LabelJ",                    Quantity::Torsion},
    {"lbLTBCheck_Labelrts",                  Quantity::SectionLength},
    {"lbLTBCheck_LabelLp",                   Quantity::BracedLength},
    {"lbLTBCheck_LabelLr",                   Quantity::BracedLength},
    {"lbLTBCheck_LabelFcr",                  Quantity::Stress},
    {"lbLTBCheck_LabelMnQ",                  Quantity::Moment},
    {"lbALMCheck_RLabelP",                   Quantity::Force},
    {"lbALMCheck_RLabelL",                   Quantity::Length},
    {"lbALMCheck_LabelA",                    Quantity::Area},
    {"lbALMCheck_LabelFe",                   Quantity::Stress},
    {"lbALMCheck_LabelFcr",                  Quantity::Stress},
    {"lbALMCheck_LabelPnQ",                  Quantity::Force},
};
// clang-format on

}  // namespace

void TMainForm::cbUnitSystem_SelectUnitSystemChange() {
    if (!ready_) return;
    const int index = tieback_->cbUnitSystem_SelectUnitSystem->currentIndex();
    if (index == 0 || index == 1) {
        // Nothing is converted: only the flag and the default steel of the system change.
        const UnitDefaults& d = kDefaults[index];
        for (int i = 0; i < 4; ++i) Model(i)->SetUnitSystem(d.units);
        for (int i = 0; i < 4; ++i) Model(i)->SetE(d.E);
        for (int i = 0; i < 4; ++i) Model(i)->SetFy(d.fy);
    }
    ApplyUnitLabels(index);
}

void TMainForm::ApplyUnitLabels(int index) {
    if (index == 0 || index == 1) {
        const bool us = index == 0;
        const uint8_t flag = us ? kUnitsUS : kUnitsSI;
        for (const InputCaption& c : kInputCaptions)
            if (auto* label = tieback_->findChild<QLabel*>(QLatin1String(c.control)))
                label->setText(QString::fromUtf8(c.before) +
                               QString::fromUtf8(UnitText(c.unit, flag)) +
                               QString::fromUtf8(c.after));
        const uint8_t units = flag;
        for (DiagramId id : kDiagramIds) {
            if (tDiagram2D* d = (this->*kRenderers[static_cast<int>(id)])()) {
                d->SetXCaption(QString::fromStdString(DepthCaption(units)));
                d->SetYCaption(QString::fromStdString(DiagramCaption(id, units)));
            }
        }
        FillShapeSelector(us ? shapesUS_.get() : shapesSI_.get());
        ApplyResultUnitLabels(us);
    }
    RefreshInputs(CountIndex());
}

void TMainForm::FillShapeSelector(const tBeamShapes* list) {
    QComboBox* cb = tieback_->cbBeamShape_SelectBeamShape;
    QSignalBlocker block(cb);
    cb->clear();
    if (!list) return;
    const char sep = LocaleDecimalSeparator();
    QStringList names;
    names.reserve(list->Count());
    for (int i = 0; i < list->Count(); ++i)
        names << QString::fromStdString(
            VariantToText(list->Items(i)->GetColumn(tBeamShape::kDesignation), sep));
    cb->addItems(names);
    cb->setCurrentIndex(-1);
}

void TMainForm::ApplyResultUnitLabels(bool us) {
    const uint8_t units = us ? kUnitsUS : kUnitsSI;
    for (const ResultCaption& c : kResultCaptions)
        if (auto* label = results_->findChild<QLabel*>(QLatin1String(c.control)))
            label->setText(QString::fromUtf8(UnitText(c.unit, units)));
}
