#pragma once
// The "Charts" page: four columns side by side, each a group box with one diagram picture.
// Shear, moment and slope are each a quarter of the window wide; deflection takes the rest.

#include <QWidget>

class QGroupBox;
class DiagramPicture;

class ChartsPage : public QWidget {
    Q_OBJECT

  public:
    explicit ChartsPage(QWidget* parent = nullptr);

    // Gives the shear, moment and slope columns `width` pixels each.
    void SetColumnWidth(int width);

    QWidget* pnShear;
    QWidget* pnMoment;
    QWidget* pnSlope;
    QWidget* pnDeflection;
    DiagramPicture* imgShear_Shear;
    DiagramPicture* imgMoment_Moment;
    DiagramPicture* imgSlope_Slope;
    DiagramPicture* imgDeflection_Deflection;
};
