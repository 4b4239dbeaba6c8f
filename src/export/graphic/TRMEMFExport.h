#pragma once
// Every prepared page as an enhanced metafile on a white background, registered as
// "Enhanced Metafile (*.emf)" with the mask "*.emf".
#include "export/graphic/TRMMetafileExport.h"

namespace kestrane::exporting {

class TRMEMFExport : public TRMMetafileExport {
    Q_OBJECT
public:
    explicit TRMEMFExport(QObject* parent = nullptr);
};

} // namespace kestrane::exporting
