#pragma once
// Every prepared page as a classic metafile, without a background fill, registered as
// "Windows Metafile (*.wmf)" with the mask "*.wmf".
#include "export/graphic/TRMMetafileExport.h"

namespace kestrane::exporting {

class TRMWMFExport : public TRMMetafileExport {
    Q_OBJECT
public:
    explicit TRMWMFExport(QObject* parent = nullptr);
};

} // namespace kestrane::exporting
