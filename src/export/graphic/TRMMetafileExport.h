#pragma once
// What the enhanced and classic metafile exports share: every prepared page recorded as a
// metafile of the picture's size through the metafile paint device, so that text stays text
// and lines stay lines. The enhanced metafile first fills (0, 0, W + 1, H + 1) with white; the
// classic one draws the page alone.
#include "export/graphic/TRMGraphicExport.h"
#include "export/metafile/MetafileDevice.h"

namespace kestrane::exporting {

class TRMMetafileExport : public TRMGraphicExport {
    Q_OBJECT
public:
    enum class Background { White, None };

    TRMMetafileExport(MetafileFormat format, Background background, const QString& extension,
                      QObject* parent = nullptr);

protected:
    std::unique_ptr<TRMGraphicExportForm> makeOptionsForm() const override;
    void writePage(QIODevice& output) override;

private:
    MetafileFormat m_format;
    Background m_background;
};

} // namespace kestrane::exporting
