// The two unit systems: what a change of the unit selector does to the analysis objects, and
// every unit caption of the window and of the renderers.

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include "MainUnit.h"
#include "beam_shapes.h"
#include "calculation4.h"
#include "dw_diagram.h"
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

// Unit captions of the input panel: control, US text, SI text.
struct Caption {
    const char* control;
    const char* us;
    const char* si;
};
// clang-format off
constexpr Caption kInputCaptions[] = {
    {"lbEarthPressure_LabelX",          "x (ft)",                               "x (m)"},
    {"lbEarthPressure_LabelW",          "w (kip/ft)",                           "w (kN/m)"},
    {"lbProperties_LabelE",             "E (ksi)",                              "E (MPa)"},
    {"lbProperties_Label_fy",           "fy (ksi)",                             "fy (MPa)"},
    {"lbProperties_LabelMaxDeflection", "Max Deflection (in)",                  "Max Deflection (mm)"},
    {"lbBeamShape_LabelAw",             "Aw (in2)",                             "Aw (mm2)"},
    {"lbBeamShape_Label_I",             "I (in4)",                              "I (mm2*m2)"},
    {"lbBeamShape_LabelZ",              "Z (in3)",                              "Z (cm3)"},
    {"lbBeamShape_LabelS",              "S (in3)",                              "S (cm3)"},
    {"lbLTBCheck_LabelLb",              "(in) Distance between braced points",  "(m) Distance between braced points"},
    {"lbALMCheck_LabelP",               "(kips)",                               "(kN)"},
    {"lbALMCheck_LabelL",               "(ft) Unbraced Length",                 "(m) Unbraced Length"},
};

// The y captions of the five renderers; all share the x caption.
struct RendererCaption {
    tDiagram2D* (TMainForm::*renderer)() const;
    const char* us;
    const char* si;
};
constexpr RendererCaption kRendererCaptions[] = {
    {&TMainForm::LoadingDiagram,    "loading, w (kip/ft)", "loading, w (kN/m)"},
    {&TMainForm::ShearDiagram,      "shear, V (kip)",      "shear, V (kN)"},
    {&TMainForm::MomentDiagram,     "moment, M (kip-ft)",  "moment, M (kN-m)"},
    {&TMainForm::SlopeDiagram,      "slope (radians)",     "slope (radians)"},
    {&TMainForm::DeflectionDiagram, "deflection (in)",     "deflection (mm)"},
};

// Unit captions of the Results page. The extremes carry their units in their own text.
constexpr Caption kResultCaptions[] = {
    {"lbReactions_LabelReaction1",           "kips",   "kN"},
    {"lbReactions_LabelReaction2",           "kips",   "kN"},
    {"lbReactions_LabelReaction3",           "kips",   "kN"},
    {"lbReactions_LabelReaction4",           "kips",   "kN"},
    {"lbReactions_LabelReaction5",           "kips",   "kN"},
    {"lbDesign_LabelReqiredAw",              "in2",    "mm2"},
    {"lbDesign_LabelReqiredZx",              "in3",    "cm3"},
    {"lbDesign_LabelTiebackForce",           "kips",   "kN"},
    {"lbDesign_LabelTiebackForce2",          "kips",   "kN"},
    {"lbDesign_LabelTiebackForce3",          "kips",   "kN"},
    {"lbDesign_LabelTiebackForce4",          "kips",   "kN"},
    {"lbDesign_LabelUnbondedTiebackLength",  "ft",     "m"},
    {"lbDesign_LabelUnbondedTiebackLength2", "ft",     "m"},
    {"lbDesign_LabelUnbondedTiebackLength3", "ft",     "m"},
    {"lbDesign_LabelUnbondedTiebackLength4", "ft",     "m"},
    {"lbDesign_LabelTestLoad",               "kips",   "kN"},
    {"lbDesign_LabelTestLoad2",              "kips",   "kN"},
    {"lbDesign_LabelTestLoad3",              "kips",   "kN"},
    {"lbDesign_LabelTestLoad4",              "kips",   "kN"},
    {"lbReqs_LabelRequiredEmbedment",        "ft",     "m"},
    {"lbReqs_LabelTschebotarioffCheck",      "ft",     "m"},
    {"lbLTBCheck_RLabelLb",                  "in",     "m"},
    {"lbLTBCheck_Labelry",                   "in",     "mm"},
    {"lbLTBCheck_LabelIy",                   "in4",    "mm2*m2"},
    {"lbLTBCheck_Labelh0",                   "in",     "mm"},
    {"lbLTBCheck_LabelJ",                    "in4",    "mm3*m"},
    {"lbLTBCheck_Labelrts",                  "in",     "mm"},
    {"lbLTBCheck_LabelLp",                   "in",     "m"},
    {"lbLTBCheck_LabelLr",                   "in",     "m"},
    {"lbLTBCheck_LabelFcr",                  "ksi",    "MPa"},
    {"lbLTBCheck_LabelMnQ",                  "kip-ft", "kN-m"},
    {"lbALMCheck_RLabelP",                   "kips",   "kN"},
    {"lbALMCheck_RLabelL",                   "ft",     "m"},
    {"lbALMCheck_LabelA",                    "in2",    "mm2"},
    {"lbALMCheck_LabelFe",                   "ksi",    "MPa"},
    {"lbALMCheck_LabelFcr",                  "ksi",    "MPa"},
    {"lbALMCheck_LabelPnQ",                  "kips",   "kN"},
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
        for (const Caption& c : kInputCaptions)
            if (auto* label = tieback_->findChild<QLabel*>(QLatin1String(c.control)))
                label->setText(QString::fromUtf8(us ? c.us : c.si));
        const QString x =
            us ? QStringLiteral("distance, x (ft)") : QStringLiteral("distance, x (m)");
        for (const RendererCaption& c : kRendererCaptions) {
            if (tDiagram2D* d = (this->*c.renderer)()) {
                d->SetXCaption(x);
                d->SetYCaption(QString::fromUtf8(us ? c.us : c.si));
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
    for (const Caption& c : kResultCaptions)
        if (auto* label = results_->findChild<QLabel*>(QLatin1String(c.control)))
            label->setText(QString::fromUtf8(us ? c.us : c.si));
}
