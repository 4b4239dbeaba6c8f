/*
 * Streams the grid export into an .xlsx workbook assembled in a temporary folder beside the target
 * file. beginWorkbook creates that folder and the workbook that writes into it. The sheet and page
 * hooks forward cells, pictures and breaks to the workbook, and the first sheet's layout is kept
 * in m_firstSheet for continuation sheets. endWorkbook closes the workbook and copies the
 * assembled file into the export's file block by block. dropWorkbook releases the workbook and
 * removes the folder.
 */
#include "export/xlsx/TRMXLSXExport.h"

#include "common/Error.h"
#include "export/xlsfilter/JpegCodec.h"
#include "export/xlsfilter/TRMXLSCellContent.h"
#include "export/xlsx/XlsxWorkbook.h"
#include "report/export/TRMExportDriver.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace kestrane::report {

namespace {

// The assembled file is copied in 1 MiB blocks.
constexpr qint64 kCopyBlock = 1 << 20;

// The name is passed on its own so that continuation sheets can reuse the first sheet's layout
// under a new name.
xlsx::XlsxWorkbook::Sheet workbookSheet(const TRMGridSheet& layout, const QString& name) {
    return {name, layout.paperCode, layout.landscape, layout.columnPixels};
}

// A PNG without its resolution chunk ("pHYs"): the workbook then counts the picture's pixels
// as screen pixels, and its size on the sheet is exactly the one asked for.
QByteArray withoutResolution(const QByteArray& png) {
    // The 8-byte PNG signature is copied unchanged.
    constexpr qsizetype kSignature = 8;
    QByteArray out = png.left(kSignature);
    // Each chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC, so it
    // spans 12 + length bytes; a pHYs chunk with length 9 spans 21 bytes. The loop stops when
    // fewer than 12 bytes remain.
    for (qsizetype at = kSignature; at + 12 <= png.size();) {
        const auto* p = reinterpret_cast<const uchar*>(png.constData() + at);
        const qsizetype length = qsizetype(quint32(p[0]) << 24 | quint32(p[1]) << 16 |
                                           quint32(p[2]) << 8 | quint32(p[3]));
        const qsizetype chunk = 12 + length;
        if (png.mid(at + 4, 4) != "pHYs")
            out += png.mid(at, chunk);
        at += chunk;
    }
    return out;
}

// The picture's bytes: JPEG as the options ask (written without a resolution), or, for BMP, a
// lossless PNG (a workbook of this format takes no bitmaps).
QByteArray pictureBytes(const QImage& bitmap, TRMPixelFormat pixelFormat,
                        TRMImageFormat imageFormat, int jpegQuality) {
    // The pixel format is applied before encoding, whatever the image format.
    const QImage formatted = TRMExportPicture::withPixelFormat(bitmap, pixelFormat);
    switch (imageFormat) {
    case TRMImageFormat::ifJPG:
        return JpegCodec::encode(formatted, jpegQuality);
    case TRMImageFormat::ifGIF:
        return JpegCodec::encode(formatted, JpegCodec::DefaultQuality);
    case TRMImageFormat::ifBMP:
        break;
    }
    // BMP is encoded as PNG into memory, and the resolution chunk is then removed.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    formatted.save(&buffer, "PNG");
    return withoutResolution(bytes);
}

} // namespace

TRMXLSXExport::TRMXLSXExport(QObject* parent) : TRMGridExport(parent) {
    registerFilter(textDescription(), textMask());
}

TRMXLSXExport::~TRMXLSXExport() = default;

QString TRMXLSXExport::assembledFile() const {
    return QDir(m_folder->path()).filePath(QStringLiteral("workbook.xlsx"));
}

void TRMXLSXExport::beginWorkbook() {
    // This discards any earlier workbook and its folder before a new folder is made.
    dropWorkbook();
    const QFileInfo target(fileName());
    // The folder is created in the target's directory with a hidden name; for "/out/r.xlsx" the
    // template is "/out/.r.xlsx-XXXXXX", and QTemporaryDir replaces the Xs.
    m_folder = std::make_unique<QTemporaryDir>(
        target.dir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral("-XXXXXX")));
    // If the folder cannot be made, an Error is thrown before any workbook exists.
    if (!m_folder->isValid())
        throw Error(m_folder->errorString());
    m_workbook = std::make_unique<xlsx::XlsxWorkbook>(assembledFile(), m_folder->path());
}

bool TRMXLSXExport::sheetHolds(int firstRow, int rowCount,
                               const std::vector<TRMGridArea>& areas) const {
    // Only merged text areas count toward the workbook's limit on merged areas; picture areas are
    // left out.
    const int merged = int(std::count_if(
        areas.begin(), areas.end(), [](const TRMGridArea& a) { return !a.picture && a.merged(); }));
    return m_workbook->holds(firstRow, rowCount, merged);
}

void TRMXLSXExport::addSheet(const TRMGridSheet& sheet) {
    // The first sheet's layout is remembered so continuation sheets can copy it.
    if (m_workbook->sheetCount() == 0)
        m_firstSheet = sheet;
    m_workbook->addSheet(workbookSheet(sheet, sheet.name));
}

void TRMXLSXExport::continueOnNewSheet(const QString& name) {
    m_workbook->addSheet(workbookSheet(m_firstSheet, name));
}

void TRMXLSXExport::addPage(int firstRow, const std::vector<int>& rowPixels,
                            const std::vector<TRMGridArea>& areas) {
    // Five rows give lastRow 4, and no rows give 0, so an area at top 5 and bottom 5 is clamped to
    // 4 and 4.
    const int lastRow = std::max(0, int(rowPixels.size()) - 1);
    std::vector<xlsx::XlsxWorkbook::Area> cells;
    cells.reserve(areas.size());
    for (const TRMGridArea& area : areas) {
        if (area.picture) {
            addPicture(firstRow, area);
            continue;
        }
        xlsx::XlsxWorkbook::Area cell;
        cell.left = area.left;
        cell.right = area.right;
        // An object of no height lies on the edge below the page's last row: it keeps to it.
        cell.top = std::min(area.top, lastRow);
        cell.bottom = std::min(area.bottom, lastRow);
        cell.value = TRMXLSCellContent::value(*area.rec);
        // The look starts from a default-constructed style.
        cell.look = TRMXLSCellContent::style(*area.rec, cell.value, xls::TqelXLSStyle());
        cells.push_back(std::move(cell));
    }
    m_workbook->addPage(firstRow, rowPixels, cells);
}

void TRMXLSXExport::addPicture(int firstRow, const TRMGridArea& area) {
    const QImage& bitmap = *area.rec->bitmap;
    // The right column and bottom row are passed as they are, not one past the area, together with
    // the bitmap's pixel size.
    m_workbook->addPicture(area.left, firstRow + area.top, area.right, firstRow + area.bottom,
                           pictureBytes(bitmap, PixelFormat, ExportImageFormat, JPEGQuality),
                           bitmap.size());
}

void TRMXLSXExport::addPageBreak(int row) {
    m_workbook->addPageBreak(row);
}

bool TRMXLSXExport::hasSheets() const {
    return m_workbook && m_workbook->sheetCount() > 0;
}

void TRMXLSXExport::endWorkbook(QIODevice& file) {
    // The workbook is closed before the assembled file is opened for copying.
    m_workbook->close();
    QFile assembled(assembledFile());
    if (!assembled.open(QIODevice::ReadOnly))
        throw Error(assembled.errorString());
    while (!assembled.atEnd()) {
        const QByteArray block = assembled.read(kCopyBlock);
        // A read error throws, and so does a short write, so a partial copy is never passed off as
        // complete.
        if (block.isEmpty() && assembled.error() != QFileDevice::NoError)
            throw Error(assembled.errorString());
        if (file.write(block) != block.size())
            throw Error(file.errorString());
    }
}

void TRMXLSXExport::dropWorkbook() {
    // The workbook is released before its folder, which QTemporaryDir removes on destruction.
    m_workbook.reset();
    m_folder.reset();
}

} // namespace kestrane::report
