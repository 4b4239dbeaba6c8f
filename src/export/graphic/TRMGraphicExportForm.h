#pragma once
// The options dialog frame of the page-picture exports: the scale edits X and Y under
// "缩放比例:", preset from the filter. On OK every option takes the dialog's value; a scale
// text that is not a number is an error and leaves the options as they were.
#include "export/image/TRMExportOptionsForm.h"

namespace kestrane::exporting {

class TRMGraphicExport;

class TRMGraphicExportForm : public TRMExportOptionsForm {
    Q_OBJECT
public:
    TRMGraphicExportForm(const QString& objectName, const QString& caption,
                         QWidget* parent = nullptr);

    // The dialog's values into the filter. Throws kestrane::Error, changing nothing, when a
    // scale is not a number.
    void apply(TRMGraphicExport& filter) const;

protected:
    // The filter's own options beyond the scales; called once the scales were read.
    virtual void applyOwn(TRMGraphicExport& filter) const = 0;
};

} // namespace kestrane::exporting
