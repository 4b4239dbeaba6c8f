/*
 * Maps standard Qt control classes to converters and implements those converters. Each converter
 * reads what its control shows at conversion time, makes one or two views at the control's
 * position shifted by the origin it is given, and adds them to the report's header views for that
 * design page. registerStandardConverters stores a factory per control class in the registry,
 * keyed by the class's meta-object; each factory call returns a new converter.
 */
#include "report/gridreport/TRMStandardConverters.h"

#include "report/gridreport/TRMConverterRegistry.h"
#include "report/gridreport/TRMFormReport.h"
#include "report/model/TRMCheckBoxView.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPictureView.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <mutex>

namespace kestrane::report {

namespace {

// Lays a view over the control, with x and y the origin of the control's parent, and widens the
// page's recorded content width to the view's right edge: x 10 with the control at 30 and 100 wide
// gives Left 40 and a content width of at least 140.
template <typename View>
View* placedView(TRMFormReport& report, int pageIndex, int x, int y, QWidget* control) {
    auto* view = new View;
    view->Left = x + control->x();
    view->Top = y + control->y();
    view->Width = control->width();
    view->Height = control->height();
    report.addView(report.state().headerViews, pageIndex, view);
    report.state().contentWidths[pageIndex] =
        qMax(report.state().contentWidths[pageIndex], view->Left + view->Width);
    return view;
}

void copyFont(TRMMemoView& memo, const QWidget& control) {
    memo.Font.Name = control.font().family();
    // A font sized in pixels reports a point size of -1, so the size is held at 1 or more.
    memo.Font.Size = qMax(1, control.font().pointSize());
    memo.Font.Style =
        (control.font().bold() ? fsBold : 0) | (control.font().italic() ? fsItalic : 0);
}

// Memo text with no expressions: brackets are printed as they stand.
void setPlainText(TRMMemoView& memo, const QString& text) {
    memo.Memo = text.split(u'\n');
    memo.Flags |= flTextOnly;
}

class TRMPrintControl : public TRMFormReportObject {
public:
    bool OnGenerate_Object(TRMFormReport& report, int pageIndex, int x, int y,
                           QWidget* control) override {
        // Text comes from whichever of the three text classes the control is; any other control
        // prints an empty memo, and a label reaching here from the image converter prints its
        // text.
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control))
            text = label->text();
        else if (auto* edit = qobject_cast<QTextEdit*>(control))
            text = edit->toPlainText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
            text = plain->toPlainText();
        auto* memo = placedView<TRMMemoView>(report, pageIndex, x, y, control);
        copyFont(*memo, *control);
        memo->Flags |= flWordWrap;
        setPlainText(*memo, text);
        return true;
    }
};

class TRMPrintEdit : public TRMFormReportObject {
public:
    bool OnGenerate_Object(TRMFormReport& report, int pageIndex, int x, int y,
                           QWidget* control) override {
        // Only line edits and combo boxes give text; a combo box prints its current item.
        QString text;
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            text = edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            text = combo->currentText();
        auto* memo = placedView<TRMMemoView>(report, pageIndex, x, y, control);
        copyFont(*memo, *control);
        memo->Layout = 1;
        memo->setFrameTyp(15);
        setPlainText(*memo, text);
        return true;
    }
};

class TRMPrintCheckBox : public TRMFormReportObject {
public:
    bool OnGenerate_Object(TRMFormReport& report, int pageIndex, int x, int y,
                           QWidget* control) override {
        auto* box = qobject_cast<QCheckBox*>(control);
        auto* check = new TRMCheckBoxView;
        check->Left = x + control->x();
        check->Top = y + control->y();
        // The square takes the control's height capped at 16: a 20-high control gets a 16 × 16
        // box.
        check->Width = check->Height = qMin(control->height(), 16);
        check->CheckStyle = csCheck;
        // The memo holds the constant "1" or "0", the checked state at conversion time; a control
        // that is not a QCheckBox prints unchecked.
        check->Memo =
            QStringList{box && box->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
        report.addView(report.state().headerViews, pageIndex, check);
        auto* caption = new TRMMemoView;
        // The caption starts 2 pixels right of the box and takes the remaining width: a 120-wide
        // control leaves 120 − 16 − 2 = 102, and the width never drops below 0.
        caption->Left = check->Left + check->Width + 2;
        caption->Top = check->Top;
        caption->Width = qMax(0, control->width() - check->Width - 2);
        caption->Height = control->height();
        copyFont(*caption, *control);
        setPlainText(*caption, box ? box->text() : QString());
        report.addView(report.state().headerViews, pageIndex, caption);
        return true;
    }
};

class TRMPrintImage : public TRMFormReportObject {
public:
    bool OnGenerate_Object(TRMFormReport& report, int pageIndex, int x, int y,
                           QWidget* control) override {
        auto* label = qobject_cast<QLabel*>(control);
        const QPixmap pixmap = label ? label->pixmap() : QPixmap();
        // A label with no pixmap, such as a text label, goes through a temporary text converter
        // instead.
        if (pixmap.isNull())
            return TRMPrintControl().OnGenerate_Object(report, pageIndex, x, y, control);
        auto* picture = placedView<TRMPictureView>(report, pageIndex, x, y, control);
        // The pixmap is written as BMP bytes directly into the picture's data.
        QBuffer bytes(&picture->Picture.Data);
        bytes.open(QIODevice::WriteOnly);
        pixmap.save(&bytes, "BMP");
        picture->Picture.Kind = gkBitmap;
        // label is non-null here, since a null label yields a null pixmap and returned above.
        picture->PictureOption = label->hasScaledContents() ? pictStretched : pictCentered;
        return true;
    }
};

// Each call of the returned factory makes a new converter of the given type.
template <typename Converter> TRMConverterRegistry::Factory make() {
    return [] { return std::make_unique<Converter>(); };
}

} // namespace

void registerStandardConverters() {
    // call_once keeps registration to a single pass even when several threads call this first.
    static std::once_flag once;
    std::call_once(once, [] {
        TRMConverterRegistry::add(QCheckBox::staticMetaObject, make<TRMPrintCheckBox>());
        TRMConverterRegistry::add(QComboBox::staticMetaObject, make<TRMPrintEdit>());
        TRMConverterRegistry::add(QLineEdit::staticMetaObject, make<TRMPrintEdit>());
        TRMConverterRegistry::add(QTextEdit::staticMetaObject, make<TRMPrintControl>());
        TRMConverterRegistry::add(QPlainTextEdit::staticMetaObject, make<TRMPrintControl>());
        TRMConverterRegistry::add(QLabel::staticMetaObject, make<TRMPrintImage>());
    });
}

} // namespace kestrane::report
