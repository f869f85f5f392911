#pragma once
// "Earth Pressure from the Soil": the apparent earth-pressure diagram of the design built from
// the soil (sand or stiff clay), with a live picture and the four points it gives. OK is only
// possible for inputs the envelope accepts; the caller writes the points as if typed.

#include <QDialog>
#include <memory>
#include <optional>

#include "soil_pressure.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class DiagramPicture;
class ValueEdit;
class tDiagram2D;

class SoilPressureDialog : public QDialog {
    Q_OBJECT

  public:
    // The envelope is built for the heights of `wall`, in its unit system.
    SoilPressureDialog(const EnvelopeGeometry& wall, QWidget* parent = nullptr);
    ~SoilPressureDialog() override;

    // The soil as entered now.
    SoilInputs Inputs() const;
    // The envelope of the inputs as entered, or nothing while they are refused (Message says
    // why).
    const std::optional<SoilPressure>& Pressure() const { return pressure_; }
    QString Message() const;

    QComboBox* cbSoil_Method;
    ValueEdit* veSoil_UnitWeight;
    ValueEdit* veSoil_FrictionAngle;
    ValueEdit* veSoil_Ka;  // 0: from φ
    ValueEdit* veSoil_ClayFactor;
    ValueEdit* veSoil_Kq;
    ValueEdit* veSoil_Surcharge;
    ValueEdit* veSoil_Spacing;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void Update();
    void DrawPicture();

    EnvelopeGeometry wall_;
    std::optional<SoilPressure> pressure_;
    std::unique_ptr<tDiagram2D> picture_;
    DiagramPicture* image_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* points_ = nullptr;
    QWidget* sandRows_ = nullptr;
    QWidget* clayRows_ = nullptr;
    QPushButton* ok_ = nullptr;
};
