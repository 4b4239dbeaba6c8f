/*
 * Writes and reads prepared reports at two levels. A page stream is a version byte followed by
 * views, each made of a kind byte, a class name for add-ins, and the view's prepared fields. The
 * file wraps a header, background pictures, the printer name and one record per page, whose bytes
 * are the page stream. readFile reads every page stream while loading and stores the streams of
 * files older than version 39 rewritten in the current layout, so unpackPage and readPageStream
 * never convert coordinates. Reader errors are thrown as Error, and readFile turns them into a
 * status.
 */
#include "report/streams/TRMPreparedReport.h"

#include "common/Error.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMView.h"
#include "report/model/TRMViewFactory.h"
#include "report/streams/OldCoordinates.h"
#include "report/streams/TRMStreamReader.h"
#include "report/streams/TRMStreamWriter.h"
#include "report/streams/TRMViewStream.h"

#include <algorithm>
#include <cmath>

namespace kestrane::report {

namespace {

// Reads the views of a page stream starting after its version byte; views of files older
// than version 39 are converted from the old unit as they are read.
void readViews(TRMStreamReader& r, TRMPage& page, bool oldCoordinates) {
    // Views follow each other to the end of the stream with no count, so any trailing byte is read
    // as another view kind.
    while (!r.atEnd()) {
        const qsizetype at = r.pos();
        const int kind = r.u8("view kind");
        TRMView* view = nullptr;
        if (kind == gtAddIn) {
            const QString className = r.string("class name");
            // Add-in views are created from their registered class name; every other kind byte
            // goes to the factory by number.
            view = TRMViewFactory::createAddIn(className, nullptr);
            if (!view)
                r.failAt(
                    at, QStringLiteral("view of class %1, which is not registered").arg(className));
        } else {
            view = TRMViewFactory::create(kind, nullptr);
            if (!view)
                r.failAt(at, QStringLiteral("view of unknown kind %1").arg(kind));
        }
        // The view is owned here while it is read, so a throw from readView or convertView frees
        // it. Ownership is released to the page only once the view is complete.
        std::unique_ptr<TRMView> owner(view);
        TRMViewStream::readView(r, *view, TRMViewStream::Prepared);
        if (oldCoordinates)
            OldCoordinates::convertView(*view, r, at);
        // A prepared view's memo is its printed text.
        view->Memo1 = view->Memo;
        page.addView(owner.release());
    }
}

// Reads a page stream: its version byte (versions up to 20 are read as 21), then its views.
void readPageViews(const QByteArray& stream, TRMPage& page, const QString& what,
                   bool oldCoordinates) {
    TRMStreamReader r(stream, what);
    // An empty stream is a page without views and has no version byte to check.
    if (r.atEnd())
        return;
    const int v = r.u8("version");
    if (v > TRMPreparedReport::kMaxVersion)
        r.failAt(0, QStringLiteral("version %1 is newer than %2")
                        .arg(v)
                        .arg(TRMPreparedReport::kMaxVersion));
    // Example: a stream of version 12 is read with the rules of version 21, while one of version
    // 43 is read as 43.
    r.setVersion(std::max(v, 21));
    readViews(r, page, oldCoordinates);
}

} // namespace

QByteArray TRMPreparedReport::signature() {
    return QByteArrayLiteral("VidavuDidoroz Prepared Report File\x1A");
}

QByteArray TRMPreparedReport::writePageStream(const QList<TRMView*>& views) {
    TRMStreamWriter w;
    // The order here (kind byte, class name for add-ins, then the view) is the order readViews
    // reads back.
    w.u8(kVersion);
    for (const TRMView* view : views) {
        w.u8(uint8_t(view->viewKind()));
        if (view->viewKind() == gtAddIn)
            w.string(view->rmClassName());
        TRMViewStream::writeView(w, *view, TRMViewStream::Prepared);
    }
    return w.take();
}

void TRMPreparedReport::readPageStream(const QByteArray& stream, TRMPage& page,
                                       const QString& what) {
    readPageViews(stream, page, what, false);
}

QByteArray TRMPreparedReport::writeFile(const TRMEMFPages& pages, const QString& printerName,
                                        bool printToForm) {
    TRMStreamWriter w;
    w.u8(kVersion);
    w.u8(kSubVersion);
    const QByteArray sig = signature();
    w.u16(uint16_t(sig.size()));
    w.bytes(sig);
    // This byte 0 closes the signature string; the byte after it is the compressed flag.
    w.u8(0);
    w.u8(0); // not compressed: no compressor is part of this system
    w.u8(printToForm ? 1 : 0);
    w.i32(int32_t(pages.Backgrounds.size()));
    for (const TRMBackgroundPicture& b : pages.Backgrounds) {
        w.i32(b.Left);
        w.i32(b.Top);
        w.i32(b.Width);
        w.i32(b.Height);
        TRMViewStream::writePicture(w, b.Picture, nullptr);
    }
    w.string(printerName);
    w.i32(int32_t(pages.Count()));
    for (const TRMEMFPage& p : pages.pages()) {
        // The record begins with a placeholder for its end position. It is patched after the
        // stream with the absolute offset of the next record, which readFile checks and then reads
        // up to.
        const qsizetype at = w.reserveI32();
        w.u16(uint16_t(p.PaperCode));
        w.i32(p.PaperWidth);
        w.i32(p.PaperHeight);
        w.u8(uint8_t(p.Orientation));
        w.i32(p.PaperSource);
        w.i32(p.LeftMargin);
        w.i32(p.TopMargin);
        w.i32(p.RightMargin);
        w.i32(p.BottomMargin);
        w.bytes(p.stream());
        w.patchI32(at, int32_t(w.pos()));
    }
    return w.take();
}

TRMPreparedReport::Result TRMPreparedReport::readFile(const QByteArray& bytes, TRMEMFPages& pages) {
    Result result;
    TRMStreamReader r(bytes, QStringLiteral("prepared report"));
    try {
        const int v = r.u8("version");
        // The version is set before the TooNew check so that strings read afterwards follow that
        // version's string form.
        r.setVersion(v);
        if (v > kMaxVersion) {
            result.status = TooNew;
            result.error = QStringLiteral("prepared report offset 0: version %1 is newer than %2")
                               .arg(v)
                               .arg(kMaxVersion);
            return result;
        }
        // Files up to version 38 have no sub-version byte, and the sub-version then counts as 0.
        const int s = v > 38 ? r.u8("sub-version") : 0;
        // The signature is present from 41.2 on. Version 41 with sub-version 1 gives 4110, which
        // is not above 4119, so it is read without one; 41.2 gives 4120.
        if (v * 100 + s * 10 > 4119) {
            const qsizetype at = r.pos();
            bool ok = false;
            // A signature that cannot even be read as a string is reported as NoSignature rather
            // than as a read error.
            try {
                const QString sig = r.string("signature");
                const QString letters = QString::fromLatin1(signature().chopped(1));
                // Either the whole signature, byte 26 included, was the string, or the letters
                // were the string and byte 26 follows it as a separate byte.
                ok = sig == QString::fromLatin1(signature()) ||
                     (sig == letters && !r.atEnd() && r.u8() == 26);
            } catch (const Error&) {
                ok = false;
            }
            if (!ok) {
                result.status = NoSignature;
                result.error = QStringLiteral("prepared report offset %1: no signature").arg(at);
                return result;
            }
        }
        const qsizetype compressedAt = r.pos();
        if (r.u8("compressed flag") != 0)
            r.failAt(compressedAt, QStringLiteral("compressed prepared reports cannot be read"));
        // Only sub-version 10 and above carry the print-to-form flag; older files leave it false.
        if (s > 9)
            result.printToForm = r.u8("print-to-form flag") != 0;
        QList<TRMBackgroundPicture> backgrounds;
        if (v > 37) {
            const qsizetype at = r.pos();
            const int32_t k = r.i32("background count");
            // Each background takes at least 13 bytes.
            if (k < 0 || qint64(k) * 13 > r.remaining())
                r.failAt(at, QStringLiteral("%1 background pictures but %2 bytes remain")
                                 .arg(k)
                                 .arg(r.remaining()));
            for (int32_t i = 0; i < k; ++i) {
                TRMBackgroundPicture b;
                b.Left = r.i32("background left");
                b.Top = r.i32("background top");
                // Before version 40 a background stores only its position, and its size is not
                // read.
                if (v >= 40) {
                    b.Width = r.i32("background width");
                    b.Height = r.i32("background height");
                }
                TRMViewStream::readPicture(r, b.Picture, nullptr);
                backgrounds.append(b);
            }
        }
        result.printerName = r.string("printer name");
        const qsizetype countAt = r.pos();
        const int32_t n = r.i32("page count");
        // Each page record takes at least 15 bytes.
        if (n < 0 || qint64(n) * 15 > r.remaining())
            r.failAt(countAt,
                     QStringLiteral("%1 pages but %2 bytes remain").arg(n).arg(r.remaining()));
        QList<TRMEMFPage> read;
        for (int32_t i = 0; i < n; ++i) {
            TRMEMFPage p;
            const qsizetype at = r.pos();
            const int32_t end = r.i32("page end position");
            // The end is an absolute offset that must lie between the end of this field and the
            // end of the data, so a record cannot claim bytes before itself or past the file.
            r.checkEndPosition(end, at + 4, "page");
            p.PaperCode = r.u16("paper code");
            p.PaperWidth = r.i32("paper width");
            p.PaperHeight = r.i32("paper height");
            p.Orientation = r.u8("orientation");
            // Files up to version 28 store no paper source, and their pages get -1.
            p.PaperSource = v > 28 ? r.i32("paper source") : -1;
            // Files before 40.1 have one extra byte here: version 40 sub-version 0 gives 400 and
            // skips it, 40.1 gives 401 and does not. Every file up to version 38 skips it, since
            // its sub-version is 0.
            if (v * 10 + s < 401)
                r.skip(1);
            if (v > 23) {
                p.LeftMargin = r.i32("left margin");
                p.TopMargin = r.i32("top margin");
                p.RightMargin = r.i32("right margin");
                p.BottomMargin = r.i32("bottom margin");
            }
            // The fixed fields must end by the end position. Checking here makes the error name
            // the record start instead of reporting a negative stream length.
            if (r.pos() > end)
                r.failAt(at, QStringLiteral("page record runs past its end position %1").arg(end));
            const QByteArray stream = r.bytes(end - r.pos(), "page stream");
            const QString what = QStringLiteral("prepared page %1").arg(i + 1);
            // Every page stream is checked now, so a damaged file is refused whole rather
            // than failing later in the preview; pages in the old unit are kept converted,
            // in the current layout.
            TRMPage check;
            readPageViews(stream, check, what, v < 39);
            p.setStream(v < 39 ? writePageStream(check.views()) : stream);
            // Geometry is the paper size scaled by 96/25400: a paper width of 210000 gives
            // round(793.7) = 794.
            p.Geometry = QRect(0, 0, int(std::lround(p.PaperWidth * 96.0 / 25400.0)),
                               int(std::lround(p.PaperHeight * 96.0 / 25400.0)));
            read.append(p);
            r.seek(end);
        }
        // This is reached only after every record was read without a throw; until then the new
        // pages and backgrounds live in local lists.
        pages.Clear();
        pages.Backgrounds = backgrounds;
        for (const TRMEMFPage& p : read)
            pages.append(p);
    } catch (const Error& e) {
        result.status = ReadError;
        result.error = e.message();
        return result;
    }
    result.status = Loaded;
    return result;
}

std::unique_ptr<TRMPage> TRMPreparedReport::unpackPage(const TRMEMFPages& pages, int index) {
    // The message adds 1 so that pages are counted from 1.
    if (index < 0 || index >= pages.Count())
        throw Error(QStringLiteral("prepared page %1 does not exist").arg(index + 1));
    auto page = std::make_unique<TRMPage>();
    const TRMEMFPage& p = pages.page(index);
    page->Size = p.PaperCode;
    page->PaperWidth = p.PaperWidth;
    page->PaperHeight = p.PaperHeight;
    page->Orientation = p.Orientation;
    page->PaperSource = p.PaperSource;
    page->LeftMargin = p.LeftMargin;
    page->TopMargin = p.TopMargin;
    page->RightMargin = p.RightMargin;
    page->BottomMargin = p.BottomMargin;
    page->Visible = p.Visible;
    // Streams kept by readFile are already in the current unit, so no coordinate conversion is
    // requested here.
    TRMPreparedReport::readPageStream(p.stream(), *page,
                                      QStringLiteral("prepared page %1").arg(index + 1));
    return page;
}

} // namespace kestrane::report
