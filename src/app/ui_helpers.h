#pragma once
// Small helpers shared by the pages: fonts given in pixels, as the window's design states them,
// and controls placed at fixed positions inside the fixed-width roll-outs.

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;
class ValueEdit;

// Arial (Liberation Sans where Arial is missing) at a pixel height.
QFont ArialPx(int pixels, bool bold = false);

// Height of an edit or a label row inside a roll-out.
inline constexpr int kRowHeight = 22;

// A label at (x, y) of size w x h, vertically centred text unless `align` says otherwise.
QLabel* PlaceLabel(QWidget* parent, const QString& text, int x, int y, int w, int h = kRowHeight,
                   Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
                   const char* name = nullptr);
// A numeric edit named `name` at (x, y), `w` wide.
ValueEdit* PlaceEdit(QWidget* parent, const char* name, int x, int y, int w = 113);

// A combo box that changes its entry by the mouse wheel only while it has the focus, so that
// scrolling the input column past it does not change the tieback count, the unit system or the
// beam shape by accident; otherwise the wheel scrolls the column.
class WheelSafeComboBox : public QComboBox {
  public:
    explicit WheelSafeComboBox(QWidget* parent = nullptr);

  protected:
    void wheelEvent(QWheelEvent* e) override;
};

// A picture label that reports a left click (the logo thumbnail opens its preview).
class ClickLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ClickLabel(QWidget* parent = nullptr) : QLabel(parent) {}

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};
