/*
 * Writes each captured page as delimited lines. pageText turns the base class's page lines into
 * one output line each. firstLine fixes the page's columns from the left edges of the first line's
 * texts, and furtherLine places later texts by those edges. OnEndPage encodes the lines and writes
 * each one followed by CR LF.
 */
#include "export/csv/TRMCSVExport.h"

#include "common/Gbk.h"
#include "export/csv/TRMCSVExportForm.h"
#include "ui/modal/ModalRunner.h"

#include <QIODevice>

#include <algorithm>

namespace kestrane::report {

namespace {
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
} // namespace

TRMCSVExport::TRMCSVExport(QObject* parent) : TRMTextExport(parent, Unregistered{}) {
    registerFilter(textDescription(), textMask());
}

bool TRMCSVExport::runOptionsDialog() {
    TRMCSVExportForm form(*this);
    if (ui::execDialog(form) != QDialog::Accepted)
        return false;
    form.apply(*this);
    return true;
}

QStringList TRMCSVExport::pageText() const {
    const auto& lines = pageLines();
    // An empty page still yields one empty line unless empty lines are dropped.
    if (lines.empty())
        return KillEmptyLines ? QStringList() : QStringList{QString()};
    std::vector<int> columns;
    QStringList out{firstLine(lines.begin()->second, columns)};
    const int first = lines.begin()->first;
    const int last = lines.rbegin()->first;
    // Line numbers between captured ones have no entry and become empty lines, which
    // KillEmptyLines drops. A captured line never comes out empty, since each of its texts is
    // quoted.
    for (int n = first + 1; n <= last; ++n) {
        const auto slot = lines.find(n);
        const QString line = slot == lines.end() ? QString() : furtherLine(slot->second, columns);
        if (!line.isEmpty() || !KillEmptyLines)
            out.append(line);
    }
    return out;
}

void TRMCSVExport::OnEndPage() {
    QByteArray bytes;
    for (const QString& line : pageText())
        bytes += encoded(line) + kLineEnd;
    stream().write(bytes);
}

QString TRMCSVExport::quoted(const QString& text) const {
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString TRMCSVExport::firstLine(const std::vector<TRMTextRecord>& records,
                                std::vector<int>& columns) const {
    QString line;
    for (const TRMTextRecord& rec : records) {
        columns.push_back(rec.rect.left());
        line += Delimiter + quoted(rec.text);
    }
    return line;
}

QString TRMCSVExport::furtherLine(const std::vector<TRMTextRecord>& records,
                                  const std::vector<int>& columns) const {
    QString line;
    int counter = 0;
    for (const TRMTextRecord& rec : records) {
        const auto at = std::find(columns.begin(), columns.end(), rec.rect.left());
        // A text at a left edge the first line does not have goes to the next column.
        const int k = at == columns.end() ? counter + 1 : int(at - columns.begin()) + 1;
        // Columns count from 1 and counter starts at 0, so a text in the first column gets one
        // leading delimiter, as in firstLine. With columns at lefts 10, 80 and 150, a text at 80
        // gets two delimiters and a following one at 200 one more. A text whose column is not past
        // counter gets none and joins the previous field.
        if (k > counter)
            line += QString(k - counter, Delimiter);
        line += quoted(rec.text);
        counter = k;
    }
    return line;
}

QByteArray TRMCSVExport::encoded(const QString& line) const {
    // The product's system code page and its OEM code page are both 936 (GBK), so the
    // conversion ConvertToOEM asks for keeps every byte.
    return gbk::encode(line);
}

} // namespace kestrane::report
