#pragma once
// Exports prepared pages to an Excel 97-2003 workbook: the page-to-cells grid of
// TRMGridExport stored through the workbook model and its BIFF8 writer.
//
// The workbook is written into the export's file before the document ends, so a failure
// anywhere leaves no file behind. A sheet holds at most the format's 65536 rows: on one sheet,
// a page that would pass that limit starts a new sheet.
#include "export/xlsfilter/TRMGridExport.h"

#include <memory>

namespace kestrane::xls {
class TqelXLSWorkbook;
class TqelXLSWorksheet;
} // namespace kestrane::xls

namespace kestrane::report {

class TRMXLSExport : public TRMGridExport {
    Q_OBJECT
public:
    explicit TRMXLSExport(QObject* parent = nullptr);
    ~TRMXLSExport() override;

    static QString textDescription() { return QStringLiteral("Excel 工作簿 (*.xls)"); }
    static QString textMask() { return QStringLiteral("*.xls"); }

    QString optionsCaption() const override { return QStringLiteral("XLS 导出选项"); }
    QString fileSuffix() const override { return QStringLiteral("xls"); }

protected:
    // Stores the finished workbook in the export's file.
    virtual void writeWorkbook(const xls::TqelXLSWorkbook& workbook, QIODevice& file);

    void beginWorkbook() override;
    bool sheetHolds(int firstRow, int rowCount,
                    const std::vector<TRMGridArea>& areas) const override;
    void addSheet(const TRMGridSheet& sheet) override;
    void continueOnNewSheet(const QString& name) override;
    void addPage(int firstRow, const std::vector<int>& rowPixels,
                 const std::vector<TRMGridArea>& areas) override;
    void addPageBreak(int row) override;
    bool hasSheets() const override;
    void endWorkbook(QIODevice& file) override;
    void dropWorkbook() override;

private:
    void addPicture(int firstRow, const TRMGridArea& area);
    void addRange(int firstRow, const TRMGridArea& area);

    std::unique_ptr<xls::TqelXLSWorkbook> m_workbook;
    xls::TqelXLSWorksheet* m_sheet = nullptr;
};

} // namespace kestrane::report
