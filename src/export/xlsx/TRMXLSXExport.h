#pragma once
// Exports prepared pages to an Excel 2007+ workbook (.xlsx): the page-to-cells grid of
// TRMGridExport, the same cells, merged areas, looks, pictures, page breaks and sheets as the
// Excel 97-2003 export, written in constant memory so that neither rows nor memory are bound
// by the report's length (a sheet holds 1 048 576 rows and 65 535 merged areas; a page that
// would pass them starts a new sheet; beyond the 1023 page breaks a sheet may hold, the
// spreadsheet paginates by itself).
//
// The workbook is assembled in a private folder beside the file, copied into the export's
// file when complete and the folder removed, so a failure leaves nothing behind.
#include "export/xlsfilter/TRMGridExport.h"

#include <memory>

class QTemporaryDir;

namespace kestrane::xlsx {
class XlsxWorkbook;
}

namespace kestrane::report {

class TRMXLSXExport : public TRMGridExport {
    Q_OBJECT
public:
    explicit TRMXLSXExport(QObject* parent = nullptr);
    ~TRMXLSXExport() override;

    static QString textDescription() { return QStringLiteral("Excel 2007 工作簿 (*.xlsx)"); }
    static QString textMask() { return QStringLiteral("*.xlsx"); }

    QString optionsCaption() const override { return QStringLiteral("XLSX 导出选项"); }
    QString fileSuffix() const override { return QStringLiteral("xlsx"); }

protected:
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
    QString assembledFile() const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<xlsx::XlsxWorkbook> m_workbook;
    TRMGridSheet m_firstSheet;
};

} // namespace kestrane::report
