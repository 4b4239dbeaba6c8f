/*
 * Sets up the enhanced metafile export: a white background, the extension "emf" for later page
 * files, and its filter entry.
 */
#include "export/graphic/TRMEMFExport.h"

namespace kestrane::exporting {

TRMEMFExport::TRMEMFExport(QObject* parent)
    : TRMMetafileExport(MetafileFormat::Enhanced, Background::White, QStringLiteral("emf"),
                        parent) {
    registerFilter(QStringLiteral("Enhanced Metafile (*.emf)"), QStringLiteral("*.emf"));
}

} // namespace kestrane::exporting
