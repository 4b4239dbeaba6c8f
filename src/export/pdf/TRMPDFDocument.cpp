/*
 * Writes a PDF one object at a time straight to the device, so each object's byte offset is known
 * the moment it is written. Objects 1 to 5 have fixed numbers, and allocate hands out 6 and up
 * while growing m_offsets in step, so m_offsets.size() stays m_lastNumber + 1. write keeps
 * m_written as a running byte count, and writeRawObject stores it as the object's offset just
 * before writing. Calls must run begin, then a beginPage/endPage pair per page, then end, which
 * builds the cross-reference table from the stored offsets. A short write throws kestrane::Error.
 */
#include "export/pdf/TRMPDFDocument.h"

#include "common/Error.h"

namespace kestrane::exporting {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");
constexpr double kScreenDpi = 96.0;
constexpr double kPointsPerInch = 72.0;

QByteArray number(qint64 value) {
    return QByteArray::number(value);
}

QByteArray reference(int objectNumber) {
    return number(objectNumber) + " 0 R";
}

QByteArray dictionary(const QByteArray& entries) {
    return "<<" + kCrLf + entries + kCrLf + ">>";
}

} // namespace

TRMPDFDocument::TRMPDFDocument(QIODevice& output, QSize pageSize)
    : m_out(output), m_pageSize(pageSize), m_offsets(6, 0) {}

// Converts screen pixels at 96 per inch to points at 72 per inch, for example 1123 px gives 1123 /
// 96 * 72 = "842.2500".
QByteArray TRMPDFDocument::points(int pixels) {
    return QByteArray::number(pixels / kScreenDpi * kPointsPerInch, 'f', 4);
}

int TRMPDFDocument::allocate() {
    m_offsets.append(0);
    // The list grew first, so the new number is already a valid index into m_offsets.
    return ++m_lastNumber;
}

void TRMPDFDocument::write(const QByteArray& bytes) {
    // m_written only grows after a complete write, so later offsets stay byte-exact.
    if (m_out.write(bytes) != bytes.size())
        throw kestrane::Error(m_out.errorString());
    m_written += bytes.size();
}

void TRMPDFDocument::writeObject(int objectNumber, const QByteArray& text, bool close) {
    // Only text with several lines becomes a dictionary. A single-line number, array or ready-made
    // "<< … >>" passes through unchanged.
    writeRawObject(objectNumber, text.contains(kCrLf) ? dictionary(text) : text, close);
}

void TRMPDFDocument::writeRawObject(int objectNumber, const QByteArray& text, bool close) {
    // The offset is taken before anything is written, so it points at the "N 0 obj" line.
    m_offsets[objectNumber] = m_written;
    QByteArray object = number(objectNumber) + " 0 obj" + kCrLf + text + kCrLf;
    // With close false, the object is left open so a stream can follow before "endobj".
    if (close)
        object += "endobj" + kCrLf;
    write(object);
}

// --- the document ---------------------------------------------------------------------------

void TRMPDFDocument::begin() {
    writeHeader();
    writeCatalog();
}

void TRMPDFDocument::beginPage() {
    m_page = allocate();
    m_contents = allocate();
    m_length = allocate();
    // Every reference carries a leading space. writePageTree drops the first one with mid(1).
    m_kids += " " + reference(m_page);
}

void TRMPDFDocument::endPage(const TRMPDFImage& image) {
    const int imageNumber = allocate();
    const int imageIndex = int(m_images.size());
    m_images.append(imageNumber);
    // The image keeps its bytes only until this call ends. Its /ImgN name is its position in
    // m_images, and writeResources uses the same names.
    const QByteArray images = imageObject(imageNumber, imageIndex, image);
    const QByteArray content = contentStream(imageIndex);
    writePageObject();
    writeContents(content);
    // The length goes in its own object after the stream, because the stream refers to it
    // indirectly.
    writeLength(content.size());
    // imageObject builds the whole object itself rather than going through writeRawObject, so its
    // offset has to be recorded here.
    m_offsets[imageNumber] = m_written;
    write(images);
}

void TRMPDFDocument::end(int pageCount) {
    writePageTree(pageCount);
    writeResources();
    writeProcSet();
    writeInfo();
    // Taken before the table is written, so startxref points at "xref".
    const qint64 crossReference = m_written;
    writeCrossReference();
    writeTrailer(crossReference);
}

// --- the objects ----------------------------------------------------------------------------

// "%PDF-1.3"
void TRMPDFDocument::writeHeader() {
    write("%PDF-1.3" + kCrLf);
}

// Object 1: the catalog, pointing at the page tree.
void TRMPDFDocument::writeCatalog() {
    writeObject(1, "/Type /Catalog" + kCrLf + "/Pages 2 0 R");
}

// An image XObject: its dictionary without separators, then the image bytes.
QByteArray TRMPDFDocument::imageObject(int objectNumber, int index,
                                       const TRMPDFImage& image) const {
    QByteArray object = number(objectNumber) + " 0 obj" + kCrLf + "<< " +
                        "/Type/XObject/Subtype/Image" + "/Name/Img" + number(index) + "/Width " +
                        number(image.size.width()) + "/Height " + number(image.size.height()) +
                        "/BitsPerComponent 8" + "/ColorSpace/DeviceRGB";
    if (image.jpeg)
        object += "/Filter/DCTDecode";
    object += "/Length " + number(image.bytes.size()) + kCrLf + ">>" + kCrLf + "stream" + kCrLf;
    object += image.bytes;
    object += kCrLf + "endstream" + kCrLf + "endobj" + kCrLf;
    return object;
}

// The page's drawing: image `index` scaled to the whole page from its lower-left corner.
QByteArray TRMPDFDocument::contentStream(int index) const {
    // The cm matrix scales the unit image square to the page size in points, placed at the origin.
    // Operators are separated by a bare CR.
    return "q\r" + points(m_pageSize.width()) + " 0 0 " + points(m_pageSize.height()) + " " +
           "0.0000" + " " + "0.0000" + " cm\r" + "/Img" + number(index) + " Do\r" + "Q" + kCrLf;
}

// The page object: its parent and its contents.
void TRMPDFDocument::writePageObject() {
    writeObject(m_page, "/Type /Page" + kCrLf + "/Parent 2 0 R" + kCrLf + "/Contents " +
                            reference(m_contents));
}

// The contents stream, its length given by the object that follows it.
void TRMPDFDocument::writeContents(const QByteArray& content) {
    writeObject(m_contents, "<< /Length " + reference(m_length) + " >>", false);
    write("stream" + kCrLf + content + kCrLf + "endstream" + kCrLf + "endobj" + kCrLf);
}

// The length of the contents stream.
void TRMPDFDocument::writeLength(qsizetype length) {
    writeObject(m_length, number(length));
}

// Object 2: the page tree with the page size and every page.
void TRMPDFDocument::writePageTree(int pageCount) {
    writeObject(2, "/Type /Pages" + kCrLf + "/Count " + number(pageCount) + kCrLf +
                       "/MediaBox [0 0 " + points(m_pageSize.width()) + " " +
                       points(m_pageSize.height()) + "]" + kCrLf + "/Kids [" + m_kids.mid(1) + "]" +
                       kCrLf + "/Resources 5 0 R");
}

// Object 5: the resources, naming every image.
void TRMPDFDocument::writeResources() {
    QByteArray text = "/ProcSet 4 0 R";
    // When there are no pages, the /XObject entry is left out.
    if (!m_images.isEmpty()) {
        text += kCrLf + "/XObject <<";
        for (int i = 0; i < m_images.size(); ++i)
            text += kCrLf + "/Img" + number(i) + " " + reference(m_images[i]);
        text += " >>";
    }
    writeObject(5, text);
}

// Object 4: the procedure set.
void TRMPDFDocument::writeProcSet() {
    writeObject(4, "[/PDF /Text /ImageC]");
}

// Object 3: the document information.
void TRMPDFDocument::writeInfo() {
    // The text is a single line, so writeObject would not wrap it. dictionary is applied here
    // directly.
    writeRawObject(3, dictionary("/Producer (VidavuDidoroz)"));
}

// The cross-reference table: every object's offset in number order, 20 bytes an entry.
void TRMPDFDocument::writeCrossReference() {
    QByteArray table = "xref" + kCrLf + "0 " + number(m_lastNumber + 1) + kCrLf;
    table += "0000000000 65535 f" + kCrLf;
    for (int n = 1; n <= m_lastNumber; ++n)
        table += QByteArray::number(m_offsets[n]).rightJustified(10, '0') + " 00000 n" + kCrLf;
    write(table);
}

// The trailer; "%%EOF" ends the file without a line end.
void TRMPDFDocument::writeTrailer(qint64 crossReference) {
    write("trailer" + kCrLf + "<<" + kCrLf + "/Root 1 0 R" + kCrLf + "/Info 3 0 R" + kCrLf +
          "/Size " + number(m_lastNumber + 1) + kCrLf + ">>" + kCrLf + "startxref" + kCrLf +
          number(crossReference) + kCrLf + "%%EOF");
}

} // namespace kestrane::exporting
