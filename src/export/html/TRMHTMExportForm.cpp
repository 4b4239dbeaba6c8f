/*
 * Builds the HTML export's options dialog from a filter's current settings and writes the edited
 * values back through apply. The constructor fills four link-text rows and an image checkbox, each
 * with an object name. apply reads those same widgets, so the filter changes only when apply is
 * called.
 */
#include "export/html/TRMHTMExportForm.h"

#include "export/html/TRMHTMExport.h"

#include <QCheckBox>
#include <QLineEdit>

namespace kestrane::exporting {

TRMHTMExportForm::TRMHTMExportForm(const TRMHTMExport& filter, QWidget* parent)
    : TRMExportOptionsForm(QStringLiteral("TRMHTMExportForm"), QStringLiteral("HTML 导出选项"),
                           parent) {
    // The rows appear in this order in the frame's form, above its buttons.
    m_first = addTextRow(QStringLiteral("第一页链接:"), "edFirst", filter.FirstText);
    m_next = addTextRow(QStringLiteral("下一页链接:"), "edNext", filter.NextText);
    m_prev = addTextRow(QStringLiteral("上一页链接:"), "edPrev", filter.PrevText);
    m_last = addTextRow(QStringLiteral("最后一页链接:"), "edLast", filter.LastText);
    m_images = new QCheckBox(QStringLiteral("导出图片"), this);
    m_images->setObjectName(QStringLiteral("chkExportImages"));
    m_images->setChecked(filter.ExportImages);
    addRow(m_images);
}

// The edit is created as a child of the dialog, so the dialog deletes it. Its object name lets the
// edit be found by name.
QLineEdit* TRMHTMExportForm::addTextRow(const QString& label, const char* name,
                                        const QString& text) {
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QString::fromLatin1(name));
    addRow(label, edit);
    return edit;
}

// An emptied link text keeps the one it had: a link without text could not be clicked.
void TRMHTMExportForm::apply(TRMHTMExport& filter) const {
    // The test uses the trimmed text, so an edit holding only spaces also keeps the old value. Any
    // other text is stored untrimmed, e.g. " Next " keeps its spaces.
    const auto take = [](QString& option, const QLineEdit* edit) {
        if (!edit->text().trimmed().isEmpty())
            option = edit->text();
    };
    take(filter.FirstText, m_first);
    take(filter.NextText, m_next);
    take(filter.PrevText, m_prev);
    take(filter.LastText, m_last);
    filter.ExportImages = m_images->isChecked();
}

} // namespace kestrane::exporting
