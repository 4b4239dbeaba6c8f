/*
 * Reads the scale edits of the picture-export dialogs into the filter, then lets the subclass
 * store its own options.
 */
#include "export/graphic/TRMGraphicExportForm.h"

#include "export/graphic/TRMGraphicExport.h"

#include <QLineEdit>

namespace kestrane::exporting {

TRMGraphicExportForm::TRMGraphicExportForm(const QString& objectName, const QString& caption,
                                           QWidget* parent)
    : TRMExportOptionsForm(objectName, caption, parent) {}

void TRMGraphicExportForm::apply(TRMGraphicExport& filter) const {
    // Both are parsed before either is stored, so a bad Y leaves ScaleX untouched too.
    const double x = scaleFromText(scaleEditX()->text());
    const double y = scaleFromText(scaleEditY()->text());
    filter.ScaleX = x;
    filter.ScaleY = y;
    applyOwn(filter);
}

} // namespace kestrane::exporting
