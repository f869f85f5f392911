#include "project_model.h"

#include <stdexcept>
#include <string>

#include "levels.h"

ProjectModels NewProjectModels(const tBeamShapes* shapesUS, const tBeamShapes* shapesSI) {
    ProjectModels models{
        std::make_unique<tTieback_Level1>(true),
        std::make_unique<tTieback_Level2>(true),
        std::make_unique<tTieback_Level3>(true),
        std::make_unique<tTieback_Level4>(true),
    };
    for (auto& model : models) {
        model->SetShapes(kUnitsUS, shapesUS);
        model->SetShapes(kUnitsSI, shapesSI);
    }
    return models;
}

int32_t CountIndexOf(const tTieback_Level1& model) {
    return model.TiebackCount() - 1;
}

void ApplyProject(const ProjectRecord& record, tTieback_Level1& model) {
    if (CountIndexOf(model) != record.CountIndex)
        throw std::invalid_argument("the record of count index " +
                                    std::to_string(record.CountIndex) +
                                    " needs the analysis object of that count");
    for (const ProjectField& field : kProjectLayout) {
        if (field.FirstCountIndex > record.CountIndex) continue;  // read and dropped
        switch (field.Id) {
            case ProjectFieldId::CountIndex:
                break;
            case ProjectFieldId::UnitSystem:
                model.SetUnitSystem(record.UnitSystem);
                break;
            case ProjectFieldId::A:
                model.SetGeomA(record.A);
                break;
            case ProjectFieldId::B:
                model.SetGeomB(record.B);
                break;
            case ProjectFieldId::C:
                model.SetSpanHeight(2, record.C);
                break;
            case ProjectFieldId::D:
                model.SetSpanHeight(3, record.D);
                break;
            case ProjectFieldId::E:
                model.SetSpanHeight(4, record.E);
                break;
            case ProjectFieldId::X1:
                model.SetPressureX(1, record.X1);
                break;
            case ProjectFieldId::X2:
                model.SetPressureX(2, record.X2);
                break;
            case ProjectFieldId::W0:
                model.SetPressureW(0, record.W0);
                break;
            case ProjectFieldId::W1:
                model.SetPressureW(1, record.W1);
                break;
            case ProjectFieldId::W2:
                model.SetPressureW(2, record.W2);
                break;
            case ProjectFieldId::W3:
                model.SetPressureW(3, record.W3);
                break;
            case ProjectFieldId::ElasticModulus:
                model.SetE(record.ElasticModulus);
                break;
            case ProjectFieldId::YieldStress:
                model.SetFy(record.YieldStress);
                break;
            case ProjectFieldId::MaxDeflection:
                model.SetMaxDeflection(record.MaxDeflection);
                break;
            case ProjectFieldId::ShapeIndex:
                model.SetShapeIndex(record.ShapeIndex);
                break;
            case ProjectFieldId::Angle1:
                model.SetAngle1(record.Angle1);
                break;
            case ProjectFieldId::Angle2:
                model.SetTiebackAngle(2, record.Angle2);
                break;
            case ProjectFieldId::Angle3:
                model.SetTiebackAngle(3, record.Angle3);
                break;
            case ProjectFieldId::Angle4:
                model.SetTiebackAngle(4, record.Angle4);
                break;
            case ProjectFieldId::Lb:
                model.SetLb(record.Lb);
                break;
            case ProjectFieldId::Cb:
                model.SetCb(record.Cb);
                break;
            case ProjectFieldId::AxialLoad:
                model.SetAxialLoad(record.AxialLoad);
                break;
            case ProjectFieldId::UnbracedLength:
                model.SetUnbracedLength(record.UnbracedLength);
                break;
            case ProjectFieldId::K:
                model.SetK(record.K);
                break;
        }
    }
}

tTieback_Level1& ApplyProject(const ProjectRecord& record, ProjectModels& models) {
    if (record.CountIndex < 0 || record.CountIndex > 3)
        throw std::invalid_argument("tieback count index outside 0..3: " +
                                    std::to_string(record.CountIndex));
    tTieback_Level1& model = *models[static_cast<std::size_t>(record.CountIndex)];
    ApplyProject(record, model);
    return model;
}

ProjectRecord RecordFromModel(const tTieback_Level1& model) {
    ProjectRecord r;
    r.CountIndex = CountIndexOf(model);
    r.UnitSystem = model.UnitSystem();
    r.A = model.GeomA();
    r.B = model.GeomB();
    // Outside the object's count the heights and angles answer 0, as the file keeps them.
    r.C = model.SpanHeight(2);
    r.D = model.SpanHeight(3);
    r.E = model.SpanHeight(4);
    r.Angle2 = model.TiebackAngle(2);
    r.Angle3 = model.TiebackAngle(3);
    r.Angle4 = model.TiebackAngle(4);
    r.X1 = model.GetPressureX(1);
    r.X2 = model.GetPressureX(2);
    r.W0 = model.GetPressureW(0);
    r.W1 = model.GetPressureW(1);
    r.W2 = model.GetPressureW(2);
    r.W3 = model.GetPressureW(3);
    r.ElasticModulus = model.ElasticModulus();
    r.YieldStress = model.YieldStress();
    r.MaxDeflection = model.MaxDeflection();
    r.ShapeIndex = model.ShapeIndex();
    r.Angle1 = model.Angle1();
    r.Lb = model.Lb();
    r.Cb = model.Cb();
    r.AxialLoad = model.AxialLoad();
    r.UnbracedLength = model.UnbracedLength();
    r.K = model.K();
    return r;
}
