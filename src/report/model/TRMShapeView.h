#pragma once
// Add-in: a rectangle, ellipse or similar shape, stored as two setting bytes.
#include "report/model/TRMView.h"

namespace kestrane::report {

// The first setting byte: the shape drawn inside the view, outlined with the left frame
// line's pen and filled with FillColor. Unknown values draw a rectangle.
enum TRMShapeKind : int {
    skRectangle = 0,
    skRoundRectangle = 1,
    skEllipse = 2,
    skTriangle = 3,     // apex at the top centre
    skDiagonalDown = 4, // a line from the top-left to the bottom-right corner
    skDiagonalUp = 5,   // a line from the bottom-left to the top-right corner
};

class TRMShapeView : public TRMView {
    Q_OBJECT
public:
    explicit TRMShapeView(QObject* parent = nullptr) : TRMView(parent) {}
    int viewKind() const override { return gtAddIn; }
    QString rmClassName() const override { return QStringLiteral("TRMShapeView"); }

    int ShapeType = skRectangle; // TRMShapeKind
    int ShapeOption = 0;         // the second setting byte, carried unchanged

protected:
    void describe(QList<Property>& out, QStringList& derived) const override {
        TRMView::describe(out, derived);
        auto* self = const_cast<TRMShapeView*>(this);
        out.append(field("ShapeType", self->ShapeType));
        out.append(field("ShapeOption", self->ShapeOption));
    }
};

} // namespace kestrane::report
