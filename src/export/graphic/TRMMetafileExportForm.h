#pragma once
// The options dialog of the metafile exports, "Metafile导出选项": the scales alone.
#include "export/graphic/TRMGraphicExportForm.h"

namespace kestrane::exporting {

class TRMMetafileExport;

class TRMMetafileExportForm : public TRMGraphicExportForm {
    Q_OBJECT
public:
    explicit TRMMetafileExportForm(const TRMMetafileExport& filter, QWidget* parent = nullptr);

protected:
    void applyOwn(TRMGraphicExport&) const override {}
};

} // namespace kestrane::exporting
