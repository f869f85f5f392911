// The input panel: which objects each edit reaches, the geometry-derived earth-pressure
// positions, the tieback-count switch, the accordion and the beam-shape selector.

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <functional>

#include "app_fixture.h"
#include "beam_shapes.h"
#include "number_format.h"

namespace {

using Getter = std::function<double(tTieback_Level1&)>;

// Reads an input of the levels that have it; NaN for the levels that do not.
template <typename Level, typename Read>
Getter Of(Read read) {
    return [read](tTieback_Level1& m) {
        auto* l = dynamic_cast<Level*>(&m);
        return l ? read(*l) : std::nan("");
    };
}

struct ReachCase {
    int count;  // index of the tieback count selected while typing
    const char* rollout;
    const char* edit;
    const char* typed;
    double value;
    Getter get;
    int firstLevel;  // the objects from this level (1..4) up have the input
};

// clang-format off
const ReachCase kReachCases[] = {
    {0, "rolloutGeometry",     "veGeometry_a",          "5",     5,     Of<tTieback_Level1>([](auto& m) { return m.GeomA(); }), 1},
    {1, "rolloutGeometry2",    "veGeometry2_b",         "12.5",  12.5,   Of<tTieback_Level1>([](auto& m) { return m.GeomB(); }), 1},
    {1, "rolloutGeometry2",    "veGeometry2_c",         "7",     7,     Of<tTieback_Level2>([](auto& m) { return m.GeomC(); }), 2},
    {2, "rolloutGeometry3",    "veGeometry3_d",         "2.25",  2.25,  Of<tTieback_Level3>([](auto& m) { return m.GeomD(); }), 3},
    {3, "rolloutGeometry4",    "veGeometry4_e",         "8",     8,     Of<tTieback_Level4>([](auto& m) { return m.GeomE(); }), 4},
    {1, "rolloutProperties",   "veProperties_E",        "30000", 30000, Of<tTieback_Level1>([](auto& m) { return m.ElasticModulus(); }), 1},
    {2, "rolloutProperties",   "veProperties_fy",       "36",    36,    Of<tTieback_Level1>([](auto& m) { return m.YieldStress(); }), 1},
    {3, "rolloutProperties",   "veProperties_MaxDeflection", "1.25", 1.25, Of<tTieback_Level1>([](auto& m) { return m.MaxDeflection(); }), 1},
    {1, "rolloutTiebackData2", "veTiebackData2_Angle",  "20",    20,    Of<tTieback_Level1>([](auto& m) { return m.Angle1(); }), 1},
    {2, "rolloutTiebackData3", "veTiebackData3_Angle2", "25",    25,    Of<tTieback_Level2>([](auto& m) { return m.Angle2(); }), 2},
    {3, "rolloutTiebackData4", "veTiebackData4_Angle3", "30",    30,    Of<tTieback_Level3>([](auto& m) { return m.Angle3(); }), 3},
    {3, "rolloutTiebackData4", "veTiebackData4_Angle4", "35",    35,    Of<tTieback_Level4>([](auto& m) { return m.Angle4(); }), 4},
    {0, "rolloutLTBCheck",     "veLTBCheck_Lb",         "48",    48,    Of<tTieback_Level1>([](auto& m) { return m.Lb(); }), 1},
    {0, "rolloutLTBCheck",     "veLTBCheck_Cb",         "1.14",  1.14,  Of<tTieback_Level1>([](auto& m) { return m.Cb(); }), 1},
    {2, "rolloutALMCheck",     "veALMCheck_P",          "45",    45,    Of<tTieback_Level1>([](auto& m) { return m.AxialLoad(); }), 1},
    {2, "rolloutALMCheck",     "veALMCheck_L",          "7",     7,     Of<tTieback_Level1>([](auto& m) { return m.UnbracedLength(); }), 1},
    {2, "rolloutALMCheck",     "veALMCheck_K",          "1.2",   1.2,   Of<tTieback_Level1>([](auto& m) { return m.K(); }), 1},
};
// clang-format on

TEST_F(WindowTest, EachEditReachesEveryObjectThatHasItsInput) {
    for (const ReachCase& c : kReachCases) {
        SCOPED_TRACE(c.edit);
        PickCount(c.count);
        CalculateAll();
        Open(c.rollout);
        TypeAndLeave(Edit(c.edit), QString::fromLatin1(c.typed));
        std::vector<tTieback_Level1*> models = Models();
        for (int level = 1; level <= 4; ++level) {
            tTieback_Level1& m = *models[level - 1];
            if (level >= c.firstLevel) {
                EXPECT_DOUBLE_EQ(c.get(m), c.value) << "level " << level;
                EXPECT_TRUE(m.NeedsCalculation()) << "level " << level;
            } else {
                EXPECT_TRUE(std::isnan(c.get(m))) << "level " << level;
            }
        }
        EXPECT_EQ(Edit(c.edit)->text(), ValueEdit::FormatNumber(c.value));
    }
}

TEST_F(WindowTest, GeometryEditsGiveHAndLAndPutThePressurePointsBackInTheCurrentObjectOnly) {
    Open("rolloutEarthPressure");
    TypeAndLeave(Edit("veEarthPressure_x1"), "3");
    for (tTieback_Level1* m : Models()) EXPECT_DOUBLE_EQ(m->GetPressureX(1), 3);

    Open("rolloutGeometry");
    TypeAndLeave(Edit("veGeometry_b"), "12");
    EXPECT_EQ(Edit("veGeometry_h")->text(), "16");
    EXPECT_EQ(Edit("veGeometry_L")->text(), "17.6");
    TypeAndLeave(Edit("veGeometry_b"), "11");
    EXPECT_EQ(Edit("veGeometry_h")->text(), "15");
    EXPECT_EQ(Edit("veGeometry_L")->text(), "16.5");

    tTieback_Level1* current = window->Designs().Level1();
    const double expected[] = {0, 4, 15, 16.5};
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(current->GetPressureX(i), expected[i]) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Edit(QStringLiteral("veEarthPressure_x%1").arg(i).toLatin1())->text(),
                  ValueEdit::FormatNumber(expected[i]));
    // The other objects keep the typed x1; their x3 follows their own length.
    for (int index : {1, 2, 3}) {
        const tTieback_Level1* m = window->Designs().Model(index);
        EXPECT_DOUBLE_EQ(m->GetPressureX(1), 3);
        EXPECT_DOUBLE_EQ(m->GetPressureX(3), m->GetTotalLength());
    }
}

TEST_F(WindowTest, EarthPressureEditsReachAllObjectsAndTheReadOnlyEndsStay) {
    Open("rolloutEarthPressure");
    TypeAndLeave(Edit("veEarthPressure_w2"), "6.5");
    TypeAndLeave(Edit("veEarthPressure_x2"), "14");
    for (tTieback_Level1* m : Models()) {
        EXPECT_DOUBLE_EQ(m->GetPressureW(2), 6.5);
        EXPECT_DOUBLE_EQ(m->GetPressureX(2), 14);
    }
    EXPECT_TRUE(Edit("veEarthPressure_x0")->isReadOnly());
    EXPECT_TRUE(Edit("veEarthPressure_x3")->isReadOnly());
}

TEST_F(WindowTest, SwitchingFromOneToThreeShowsTheThreeLevelInputs) {
    ClickTab(TMainForm::kTiebackPage);
    PickWithKeys(page->cbTiebackLevel, 2);
    EXPECT_EQ(page->cbTiebackLevel->currentText(), "Three");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(page->geometry[i].rollout->isVisible(), i == 2) << i;
        EXPECT_EQ(page->tiebackData[i].rollout->isVisible(), i == 2) << i;
        EXPECT_EQ(page->imgExplanation[i]->isVisible(), i == 2) << i;
    }
    EXPECT_TRUE(RolloutNamed("rolloutGeometry3")->isExpanded());
    EXPECT_FALSE(RolloutNamed("rolloutTiebackData3")->isExpanded());
    EXPECT_FALSE(RolloutNamed("rolloutUnitSystem")->isExpanded());
    // The inputs of the three-level object: a 3, b 3, c 4, d 5.
    const char* const edits[] = {"veGeometry3_a", "veGeometry3_b", "veGeometry3_c",
                                 "veGeometry3_d", "veGeometry3_h", "veGeometry3_L"};
    const char* const shown[] = {"3", "3", "4", "5", "15", "16.5"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Edit(edits[i])->text(), shown[i]) << edits[i];
    // The visible roll-outs stack in their fixed order.
    QStringList order;
    for (int i = 0; i < page->rolloutStack->count(); ++i) {
        QWidget* w = page->rolloutStack->itemAt(i)->widget();
        if (w->isVisible()) order << w->objectName();
    }
    EXPECT_EQ(order, (QStringList{"rolloutUnitSystem", "rolloutGeometry3", "rolloutEarthPressure",
                                  "rolloutProperties", "rolloutBeamShape", "rolloutTiebackData3",
                                  "rolloutLTBCheck", "rolloutALMCheck", "rolloutInfo"}));
}

TEST_F(WindowTest, RefreshSpreadsSharedInputsButNotGeometry) {
    // As after opening a project into the three-level object.
    window->Designs().Level3()->SetE(31000);
    window->Designs().Level3()->SetLb(60);
    PickCount(2);
    for (tTieback_Level1* m : Models()) {
        EXPECT_DOUBLE_EQ(m->ElasticModulus(), 31000);
        EXPECT_DOUBLE_EQ(m->Lb(), 60);
    }
    EXPECT_DOUBLE_EQ(window->Designs().Level1()->GeomA(), 4) << "geometry stays in its object";
}

TEST_F(WindowTest, OpeningARollOutClosesTheOthersAndItCanBeClosedItself) {
    Open("rolloutGeometry");
    Open("rolloutBeamShape");
    for (Rollout* r : page->rollouts)
        EXPECT_EQ(r->isExpanded(), r->objectName() == "rolloutBeamShape")
            << r->objectName().toStdString();
    QTest::mouseClick(RolloutNamed("rolloutBeamShape")->header(), Qt::LeftButton);
    for (Rollout* r : page->rollouts) EXPECT_FALSE(r->isExpanded());
}

TEST_F(WindowTest, TheDesignPhilosophyGroupStaysBelowTheStack) {
    for (const char* name : {"rolloutInfo", "rolloutBeamShape", "rolloutUnitSystem"}) {
        Open(name);
        EXPECT_GE(page->gbDesignPhilosophy->geometry().top(),
                  page->pnRolloutsHolder->geometry().bottom())
            << name;
        EXPECT_GE(page->pnRolloutsHolder->height(), RolloutNamed(name)->geometry().bottom())
            << name;
    }
}

TEST_F(WindowTest, SelectingAShapeWritesItsIndexEverywhereAndShowsItsValues) {
    Open("rolloutBeamShape");
    PickWithKeys(page->cbBeamShape_SelectBeamShape, 3);
    for (tTieback_Level1* m : Models()) EXPECT_EQ(m->ShapeIndex(), 3);
    const tBeamShape* row = window->Designs().ShapesUS()->Items(3);
    EXPECT_EQ(page->lbBeamShape_Aw->text().toStdString(), FormatGeneral(row->GetWebArea(), 15));
    EXPECT_EQ(page->lbBeamShape_I->text().toStdString(),
              VariantToText(row->GetColumn(tBeamShape::kIx), '.'));
    EXPECT_EQ(page->lbBeamShape_Z->text().toStdString(),
              VariantToText(row->GetColumn(tBeamShape::kZx), '.'));
    EXPECT_EQ(page->lbBeamShape_S->text().toStdString(),
              VariantToText(row->GetColumn(tBeamShape::kSx), '.'));
}

TEST_F(WindowTest, TheWheelOverASelectorWithoutFocusChangesNothing) {
    Open("rolloutBeamShape");
    QComboBox* shapes = page->cbBeamShape_SelectBeamShape;
    Edit("veGeometry_a")->setFocus();  // somewhere else
    const QPoint at = shapes->rect().center();
    QWheelEvent wheel(at, shapes->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(shapes, &wheel);
    EXPECT_EQ(shapes->currentIndex(), 0);
    EXPECT_EQ(window->Designs().Level1()->ShapeIndex(), 0);
}

TEST_F(WindowTest, AShapeIndexOutsideTheCatalogueEmptiesTheShapeLabels) {
    window->Designs().Level1()->SetShapeIndex(window->Designs().ShapesUS()->Count() + 5);
    window->tiebackPage()->RefreshInputs(0);
    EXPECT_EQ(page->cbBeamShape_SelectBeamShape->currentIndex(), -1);
    EXPECT_TRUE(page->lbBeamShape_Aw->text().isEmpty());
    EXPECT_TRUE(page->lbBeamShape_S->text().isEmpty());
    for (tTieback_Level1* m : Models()) EXPECT_EQ(m->ShapeIndex(), -1);
}

}  // namespace
