#pragma once
// tDiagram2D: draws a list of points (distance along the wall, value) as a line diagram on a new
// image of a requested size: background, grid, the curve, two captions, tick labels, the two zero
// axes and tick marks. The distance runs downward from the top of the plot box (depth along the
// wall), the value runs across from left to right. The renderer knows nothing of walls or units.
//
// Typical use (the window, the report and the command-line tool alike):
//
//     tDiagram2D d;                                   // white brush, black 1-pixel pens
//     d.AxisPen.setWidth(2);                          // style once
//     d.SetXCaption("distance, x (ft)");
//     d.SetYCaption("shear, V (kip)");
//     d.Clear();
//     for (int i = 0; i < n; ++i) d.AddPoint(MakePoint2D(x[i], v[i]));
//     d.SetWidth(400);
//     d.SetHeight(600);
//     if (const QImage* image = d.Render())         // nullptr when width or height < 1
//         image->save("shear.png");                   // or QImage copy = *image;
//
// The image returned by Render belongs to the renderer and stays valid until the next Render or
// the renderer's end; whoever shows or prints it keeps a copy (QImage copies are cheap and
// detach on write). Fonts are measured on the image itself, so point sizes follow the image's
// resolution (by default the screen's logical resolution) and every distance in the layout
// follows from the font metrics. Needs a QGuiApplication (fonts).

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPen>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

class QPainter;

// One point of a diagram.
struct tPoint2D {
    double X = 0;  // distance along the wall (the owner's length unit); drawn downward
    double Y = 0;  // the diagram's value (load, shear, moment, slope or deflection); drawn across
};

tPoint2D MakePoint2D(double x, double y);

// The tick steps of the 1-2-5 sequence from 1e-5 to 1e6, ascending. No other step exists.
inline constexpr std::array<double, 34> TickSteps = {
    1e-5, 2e-5, 5e-5, 1e-4, 2e-4, 5e-4, 1e-3, 2e-3, 5e-3, 1e-2, 2e-2, 5e-2,
    1e-1, 2e-1, 5e-1, 1e0,  2e0,  5e0,  1e1,  2e1,  5e1,  1e2,  2e2,  5e2,
    1e3,  2e3,  5e3,  1e4,  2e4,  5e4,  1e5,  2e5,  5e5,  1e6};

// The index into TickSteps of the smallest step whose ticks lie at least `minPixelsPerTick`
// apart when `range` is spread over `pixels`; -1 when the range is negative or zero (by
// SameValue) or when even the largest step gives ticks closer than that.
int PickTickStep(int pixels, int minPixelsPerTick, double range);

// Draws `text` with the painter's font and pen, turned counter-clockwise by `angle` tenths of a
// degree about (x, y), the start of the text's top edge: at 900 the text reads upward from y with
// its top towards smaller x. With the painter's background mode opaque, the text's box is first
// filled with the painter's background brush.
void TextOutRotated(QPainter& painter, int x, int y, const QString& text, int angle);

// The tick text of a value: the general format with up to 15 significant digits and `separator`
// as the decimal separator ("0.25", "1500", "1E-5").
QString TickText(double value, const QString& separator);
// The short exponent form used when a tick label does not fit: 2 significant digits and a signed
// exponent of at least one digit ("1.2E+3", "5.0E-5", "-9.9E-9").
QString TickExponentText(double value, const QString& separator);

// One text drawn by the last Render, reported so that tests (and anyone curious) can check the
// labels without reading pixels.
enum class tLabelKind { XCaption, YCaption, DistanceTick, ValueTick };
struct tDrawnLabel {
    tLabelKind Kind = tLabelKind::DistanceTick;
    QString Text;
    double Value = 0;  // the tick value (0 for captions)
    int X = 0, Y = 0;  // where TextOutRotated drew it
    int Angle = 0;     // tenths of a degree: 900 for the distance captions and labels
    int Width = 0;     // text width, pixels
    int Height = 0;    // text height, pixels
    int Shift = 0;     // > 0 when the label moved to the second row, inside the plot box
    // The pixels the text covers on the image.
    QRect Box() const;
};

// The geometry of the last Render that drew a diagram: the plot box and the ranges and steps
// after rounding to whole steps. Drawn is false after a blank or missing image.
struct tPlotFrame {
    bool Drawn = false;
    int Left = 0, Top = 0, PlotW = 0, PlotH = 0;
    double MinX = 0, MaxX = 0, StepX = 0;  // distances, drawn downward
    double MinY = 0, MaxY = 0, StepY = 0;  // values, drawn across
    long double ExactRow(double x) const;  // pixel row of a distance, unrounded
    long double ExactCol(double y) const;  // pixel column of a value, unrounded
    int Row(double x) const;               // rounded half to even
    int Col(double y) const;
};

// A QObject only so that an owner can name it and find it among its children (the window names
// its five renderers); it has no signals or slots.
class tDiagram2D : public QObject {
    Q_OBJECT

  public:
    tDiagram2D();

    void SetWidth(int pixels) { Width = pixels; }
    void SetHeight(int pixels) { Height = pixels; }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    void SetXCaption(const QString& caption) { XCaption = caption; }  // the distance axis
    void SetYCaption(const QString& caption) { YCaption = caption; }  // the value axis
    const QString& GetXCaption() const { return XCaption; }
    const QString& GetYCaption() const { return YCaption; }
    // The decimal separator of the tick texts; the system locale's at creation.
    void SetDecimalSeparator(const QString& separator) { DecimalSeparator = separator; }
    const QString& GetDecimalSeparator() const { return DecimalSeparator; }

    // Empties the points.
    void Clear() { Points.clear(); }
    // Appends a copy and keeps the points in ascending X; points of equal X keep the order in
    // which they were added (the two values of a shear diagram at a support draw the jump).
    void AddPoint(tPoint2D point);
    // Stable sort by ascending X (neighbour swaps only where the earlier X is strictly greater).
    void SortByX();
    const std::vector<tPoint2D>& GetPoints() const { return Points; }

    // Componentwise minimum and maximum of the points, (0, 0) and (0, 0) without points.
    // Coordinates that are not finite numbers are left out.
    void GetBounds(tPoint2D& min, tPoint2D& max) const;
    // Widens both ranges by a tenth of their length each way; a range of zero length (by
    // SameValue) becomes 0.9 min .. 1.1 max.
    static void ExpandBounds(tPoint2D& min, tPoint2D& max);

    // Draws the diagram into an image of Width × Height pixels and returns it; the renderer
    // keeps ownership until the next Render. When nothing that the drawing depends on changed
    // since the last Render (points, size, pens, brush, fonts, text colour, captions, decimal
    // separator, the resolution of a new image), the last image is returned as it is, unchanged
    // and undrawn. Otherwise the image is drawn anew, into the previous image's memory when its
    // size and resolution fit (a copy someone keeps of the previous image keeps its pixels).
    // Returns nullptr (and releases the previous image) when Width or Height is below 1 or the
    // image cannot be allocated. Returns an image filled with the brush only when the plot box is
    // smaller than MinTickSpacing, there are no points, a range is zero or negative, or no tick
    // step covers a range.
    const QImage* Render();
    // The image of the last Render, or nullptr.
    const QImage* GetBitmap() const { return HasBitmap ? &Bitmap : nullptr; }

    int GetMargin() const { return Margin; }
    int GetMinTickSpacing() const { return MinTickSpacing; }
    // The texts of the last Render in drawing order: the two captions, then the distance labels,
    // then the value labels. Empty after a blank or missing image.
    const std::vector<tDrawnLabel>& DrawnLabels() const { return Labels; }
    const tPlotFrame& LastFrame() const { return Frame; }

    // Open to the owner, styled after creation and restyled for printing. Grid and axis pens
    // end flat, the curve pen is round at its ends and joins.
    QBrush Brush;          // background of the image and of all text
    QPen ValueGridPen;     // lines of constant value, running down the plot
    QPen DistanceGridPen;  // lines of constant distance, running across the plot
    QPen AxisPen;          // the zero axes and the tick marks; half its width offsets row two
    QPen CurvePen;         // the curve
    QFont CaptionFont;     // the two axis captions
    QFont TickFont;        // the tick labels
    QColor TextColor;      // colour of all text (a QFont carries none); black

  private:
    struct Axis;
    // Everything besides the points that a Render draws from, to know when drawing again would
    // give the same image.
    struct Style {
        int Width = 0, Height = 0, Margin = 0;
        int DotsPerMeterX = 0, DotsPerMeterY = 0;  // of a new image: font sizes follow them
        QBrush Brush;
        QPen ValueGridPen, DistanceGridPen, AxisPen, CurvePen;
        QFont CaptionFont, TickFont;
        QColor TextColor;
        QString XCaption, YCaption, DecimalSeparator;
        bool operator==(const Style&) const = default;
    };
    Style CurrentStyle(int dotsPerMeterX, int dotsPerMeterY) const;
    void DrawTickLabels(QPainter& painter, const Axis& axis, bool distance, int hc, int ht);

    std::vector<tPoint2D> Points;
    QImage Bitmap;
    bool HasBitmap = false;
    int Width = 0;
    int Height = 0;
    int Margin = 10;         // empty border round the drawing, pixels
    int MinTickSpacing = 0;  // least pixels between neighbouring ticks, set by Render
    QString XCaption;
    QString YCaption;
    QString DecimalSeparator;
    std::vector<tDrawnLabel> Labels;
    tPlotFrame Frame;
    // What the image of the last Render was drawn from (valid while HasBitmap).
    Style Drawn;
    std::vector<tPoint2D> DrawnPoints;
};
