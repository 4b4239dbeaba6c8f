#pragma once
// The base of the exports that write every prepared page as a picture file of its own. The
// picture is W × H pixels, the first page's size in screen pixels times ScaleX and ScaleY,
// for every page (later pages are drawn stretched into it). The first page goes to the file
// the user chose; page c + 1 (c counting from 0) to the chosen name without its extension
// followed by c + 1 in at least four digits and the filter's extension, in the same folder
// ("week.jpg", "week0002.jpg", ...), replacing a file of that name. A file that cannot be
// made stops the export with an error naming it; the pages already written stay.
#include "report/export/TRMExportFilter.h"

#include <QSaveFile>
#include <QStringList>
#include <memory>

namespace kestrane::exporting {

class TRMGraphicExportForm;

class TRMGraphicExport : public report::TRMExportFilter {
    Q_OBJECT
public:
    explicit TRMGraphicExport(const QString& extension, QObject* parent = nullptr);
    ~TRMGraphicExport() override;

    double ScaleX = 1;
    double ScaleY = 1;

    // The file of page `counter` (from 0) of an export to `chosen`.
    static QString pageFileName(const QString& chosen, int counter, const QString& extension);

    // The files written by the last export, in page order.
    const QStringList& fileNames() const { return m_fileNames; }
    // The picture size of the export that runs.
    QSize pictureSize() const { return m_size; }

    void OnBeginDoc() override;
    void OnBeginPage(int index, const report::TRMEMFPage& record) override;
    void OnEndPage() override;
    bool keepsWrittenFilesOnFailure() const override { return m_counter > 0; }
    // Pages are written as pictures: no text lines to collect.
    bool readsTextLines() const override { return false; }

protected:
    bool runOptionsDialog() override;
    // The filter's own options dialog.
    virtual std::unique_ptr<TRMGraphicExportForm> makeOptionsForm() const = 0;
    // Draws the current page onto `painter`, its paper stretched over pictureSize().
    void drawPicture(QPainter& painter) const;
    // Writes the current page, drawn at pictureSize(), as one file's bytes.
    virtual void writePage(QIODevice& output) = 0;

private:
    QString m_extension;
    QSize m_size;
    int m_counter = 0;
    QStringList m_fileNames;
    std::unique_ptr<QSaveFile> m_pageFile; // the file of a page after the first
};

} // namespace kestrane::exporting
