#pragma once
// A picture view: a bitmap, metafile, icon or JPEG image, or a BLOB field's picture.
#include "report/model/TRMPicture.h"
#include "report/model/TRMView.h"

namespace kestrane::report {

// Bits of PictureOption: how the picture fills the view. Without pictStretched it shows at
// its own size (96 pixels per inch), at the top-left corner or, with pictCentered, in the
// middle; with pictStretched it fills the view, keeping its proportions with pictKeepAspect
// (then centred with pictCentered). Whatever lies outside the view is cut off.
enum TRMPictureOption : int { pictStretched = 0x01, pictKeepAspect = 0x02, pictCentered = 0x04 };

class TRMPictureView : public TRMView {
    Q_OBJECT
public:
    explicit TRMPictureView(QObject* parent = nullptr) : TRMView(parent) {}
    int viewKind() const override { return gtPicture; }
    QString rmClassName() const override { return QStringLiteral("TRMPictureView"); }

    TRMPicture Picture;
    int PictureOption = 0; // TRMPictureOption bits

protected:
    void describe(QList<Property>& out, QStringList& derived) const override {
        TRMView::describe(out, derived);
        auto* self = const_cast<TRMPictureView*>(this);
        out.append(field("PictureKind", self->Picture.Kind));
        out.append(field("PictureData", self->Picture.Data));
        out.append(field("PictureOption", self->PictureOption));
    }
};

} // namespace kestrane::report
