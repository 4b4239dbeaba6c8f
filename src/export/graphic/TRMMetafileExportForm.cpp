/*
 * Builds the metafile options dialog with the scale row alone; applyOwn adds nothing, so OK stores
 * only the scales.
 */
#include "export/graphic/TRMMetafileExportForm.h"

#include "export/graphic/TRMMetafileExport.h"

namespace kestrane::exporting {

TRMMetafileExportForm::TRMMetafileExportForm(const TRMMetafileExport& filter, QWidget* parent)
    : TRMGraphicExportForm(QStringLiteral("TRMMetafileExportForm"),
                           QStringLiteral("Metafile导出选项"), parent) {
    addScaleRow(filter.ScaleX, filter.ScaleY);
}

} // namespace kestrane::exporting
