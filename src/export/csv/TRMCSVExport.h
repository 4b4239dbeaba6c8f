#pragma once
// Exports prepared pages as delimited text: every text line a memo draws becomes a quoted
// field, the texts of one printed line form one output line, and a page's columns are the
// left edges of the texts of its first printed line. Lines end with CR LF; the text is in the
// product's code page (GBK).
//
// A double quote inside a text is doubled, so CSV readers get the text back as it printed.
#include "export/csv/TRMTextExport.h"

#include <QByteArray>
#include <QChar>

namespace kestrane::report {

class TRMCSVExport : public TRMTextExport {
    Q_OBJECT
public:
    explicit TRMCSVExport(QObject* parent = nullptr);

    static QString textDescription() { return QStringLiteral("CSV 文件 (*.csv)"); }
    static QString textMask() { return QStringLiteral("*.csv"); }

    QChar Delimiter = u';';

    void OnEndPage() override;

    // The output lines of the captured page, each without its line end; an empty line stands
    // for a printed line without texts.
    QStringList pageText() const;

protected:
    bool runOptionsDialog() override;

private:
    QString quoted(const QString& text) const;
    QString firstLine(const std::vector<TRMTextRecord>& records, std::vector<int>& columns) const;
    QString furtherLine(const std::vector<TRMTextRecord>& records,
                        const std::vector<int>& columns) const;
    QByteArray encoded(const QString& line) const;
};

} // namespace kestrane::report
