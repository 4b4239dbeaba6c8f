#pragma once
// The options dialog of the HTML export, "HTML 导出选项": the texts of the four navigation
// links and whether pictures are exported.
#include "export/image/TRMExportOptionsForm.h"

class QCheckBox;
class QLineEdit;

namespace kestrane::exporting {

class TRMHTMExport;

class TRMHTMExportForm : public TRMExportOptionsForm {
    Q_OBJECT
public:
    explicit TRMHTMExportForm(const TRMHTMExport& filter, QWidget* parent = nullptr);

    void apply(TRMHTMExport& filter) const;

private:
    QLineEdit* addTextRow(const QString& label, const char* name, const QString& text);

    QLineEdit* m_first = nullptr;
    QLineEdit* m_next = nullptr;
    QLineEdit* m_prev = nullptr;
    QLineEdit* m_last = nullptr;
    QCheckBox* m_images = nullptr;
};

} // namespace kestrane::exporting
