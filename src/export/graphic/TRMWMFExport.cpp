/*
 * Sets up the classic metafile export: no background fill, the extension "wmf" for later page
 * files, and its filter entry.
 */
#include "export/graphic/TRMWMFExport.h"

namespace kestrane::exporting {

TRMWMFExport::TRMWMFExport(QObject* parent)
    : TRMMetafileExport(MetafileFormat::Classic, Background::None, QStringLiteral("wmf"), parent) {
    registerFilter(QStringLiteral("Windows Metafile (*.wmf)"), QStringLiteral("*.wmf"));
}

} // namespace kestrane::exporting
