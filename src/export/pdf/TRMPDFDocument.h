#pragma once
// A PDF 1.3 file of full-page images, written object by object as the pages come:
//
//   1 catalog, 2 page tree, 3 document information, 4 procedure set, 5 resources;
//   then per page, in this order: page object, contents stream, contents length, image.
//
// The header and catalog go out at once; each page's objects when the page ends (its image
// bytes are held only until then); the page tree, resources, procedure set, information,
// cross-reference table and trailer at the end. Offsets are counted as bytes are written, so
// the output may be any device.
#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QSize>

namespace kestrane::exporting {

// A page image ready for the file: its pixel size and its bytes, a JPEG stream or raw RGB.
struct TRMPDFImage {
    QSize size;
    QByteArray bytes;
    bool jpeg = true;
};

class TRMPDFDocument {
public:
    // Every page is `pageSize` screen pixels (96 per inch).
    TRMPDFDocument(QIODevice& output, QSize pageSize);

    // Header and catalog.
    void begin();
    // Numbers the page's objects (page, contents, length, image) and lists it in the tree.
    void beginPage();
    // Writes the page that beginPage opened, showing `image` over the whole page.
    void endPage(const TRMPDFImage& image);
    // Page tree, resources, procedure set, information, cross-reference table, trailer.
    void end(int pageCount);

    // A pixel length in points with four decimals ("595.5000").
    static QByteArray points(int pixels);

private:
    int allocate();
    void write(const QByteArray& bytes);
    // Object `number` with `text`, enclosed in "<<" ">>" when the text has several lines.
    void writeObject(int number, const QByteArray& text, bool close = true);
    // Object `number` with `text` as it stands.
    void writeRawObject(int number, const QByteArray& text, bool close = true);

    void writeHeader();
    void writeCatalog();
    QByteArray imageObject(int number, int index, const TRMPDFImage& image) const;
    QByteArray contentStream(int index) const;
    void writePageObject();
    void writeContents(const QByteArray& content);
    void writeLength(qsizetype length);
    void writePageTree(int pageCount);
    void writeResources();
    void writeProcSet();
    void writeInfo();
    void writeCrossReference();
    void writeTrailer(qint64 crossReference);

    QIODevice& m_out;
    QSize m_pageSize;
    qint64 m_written = 0;
    int m_lastNumber = 5;    // 1 to 5 are reserved
    QList<qint64> m_offsets; // by object number; index 0 unused
    QByteArray m_kids;
    QList<int> m_images; // image object numbers by image index
    int m_page = 0, m_contents = 0, m_length = 0;
};

} // namespace kestrane::exporting
