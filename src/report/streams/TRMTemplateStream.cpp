/*
 * Reads a template stream into a report design and writes one back, and converts templates to and
 * from their hexadecimal text form. read takes the version byte and a header whose fields depend
 * on the version and sub-versions. It then dispatches on marker bytes to page, view and dictionary
 * records until the end marker or the last byte. A view record that is damaged or of an
 * unregistered class is skipped through its end position. Header carries the version tests that
 * every record reader shares. write always emits the current version: the header, every page,
 * every view with a patched end position, then the dictionary.
 */
#include "report/streams/TRMTemplateStream.h"

#include "common/Error.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMDataBinding.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMReportDesign.h"
#include "report/model/TRMSubReportView.h"
#include "report/model/TRMView.h"
#include "report/model/TRMViewFactory.h"
#include "report/streams/OldCoordinates.h"
#include "report/streams/TRMStreamReader.h"
#include "report/streams/TRMStreamWriter.h"
#include "report/streams/TRMViewStream.h"

#include <QImage>
#include <cmath>
#include <utility>

namespace kestrane::report {

namespace {

constexpr uint8_t kMarkerPage = 255;
constexpr uint8_t kMarkerOldDictionary = 254;
constexpr uint8_t kMarkerEnd = 253;
constexpr uint8_t kMarkerDictionary = 252;

// Old page records keep sizes in tenths of a millimetre and margins and gaps in screen pixels
// of 96 per inch.
constexpr double kMicrometresPerTenth = 100.0;
// 25400 micrometres per inch over 96 pixels, so a margin of 10 pixels becomes 2645.83, rounded to
// 2646.
constexpr double kMicrometresPerPixel = 25400.0 / 96.0;

// An int32 of an old page record in thousandths of a millimetre; a value that does not fit
// 32 bits in that unit is damage.
qint32 readMicrometres(TRMStreamReader& r, double micrometresPerUnit, const char* what) {
    const qsizetype at = r.pos();
    const int32_t value = r.i32(what);
    // The product is taken in double and rounded to 64 bits, so it cannot overflow before the
    // range test. For example, 30000000 tenths would be 3000000000, above the int32 maximum, and
    // fails at the integer's own offset.
    const qint64 micrometres = std::llround(value * micrometresPerUnit);
    if (!std::in_range<qint32>(micrometres))
        r.failAt(at, QStringLiteral("%1 %2 is out of range in thousandths of a millimetre")
                         .arg(QString::fromLatin1(what))
                         .arg(value));
    return qint32(micrometres);
}

// The size of a background picture at 96 per inch, for streams that did not store it; a size
// that does not fit 32 bits is damage. Data that is no picture leaves the size alone.
void backgroundSizeAt96(const TRMStreamReader& r, qsizetype at, const QByteArray& data,
                        qint32& width, qint32& height) {
    QImage image;
    if (!image.loadFromData(data))
        return;
    auto at96 = [](int pixels, int dotsPerMetre) -> qint64 {
        // A picture that states no resolution keeps its pixel count. Otherwise 300 pixels at 11811
        // dots per metre give 300 * 96 / 299.9994, rounded to 96.
        return dotsPerMetre > 0 ? std::llround(pixels * 96.0 / (dotsPerMetre * 0.0254)) : pixels;
    };
    const qint64 w = at96(image.width(), image.dotsPerMeterX());
    const qint64 h = at96(image.height(), image.dotsPerMeterY());
    if (!std::in_range<qint32>(w) || !std::in_range<qint32>(h))
        r.failAt(at, QStringLiteral("background picture of %1 x %2 pixels at %3 x %4 dots per "
                                    "metre is out of range at 96 per inch")
                         .arg(image.width())
                         .arg(image.height())
                         .arg(image.dotsPerMeterX())
                         .arg(image.dotsPerMeterY()));
    width = qint32(w);
    height = qint32(h);
}

// Strips a leading TRM and a trailing View, so TRMMemoView gives Memo, the stem for a new unique
// view name.
QString viewBaseName(const TRMView& view) {
    QString n = view.rmClassName();
    if (n.startsWith(QStringLiteral("TRM")))
        n = n.mid(3);
    if (n.endsWith(QStringLiteral("View")))
        n.chop(4);
    return n;
}

} // namespace

struct TRMTemplateStream::Header {
    int v = 0;
    int s1 = 0;
    int s2 = 0;
    // Combines the version and sub-versions into one number: 43, 0, 11 gives 4311. A version below
    // 36 stores no sub-versions, so it gives its version times 100.
    int combined() const { return v * 100 + s1 * 10 + s2; }
    // Designs before 38.1 keep view coordinates in the old unit.
    bool oldCoordinates() const { return v < 32 || v * 100 + s1 * 10 < 3810; }
    bool printBackColor = false;
    qint32 offsetTop = 0, offsetLeft = 0;
    bool pagePerPage = false;
    QStringList info;
    bool taoda = false;
    bool doublePass = false;
    QString printer;
};

QByteArray TRMTemplateStream::signature() {
    return QByteArrayLiteral("VidavuDidoroz Report File\x1A");
}

// --- template text -----------------------------------------------------------------------

QByteArray TRMTemplateStream::decodeText(const QString& text) {
    QByteArray out;
    // Two characters make one byte, so half the text length is the most the output can hold.
    out.reserve(text.size() / 2);
    auto hex = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    };
    // The loop runs while i is inside the text. For example, "0aFF#" gives bytes 0x0A and 0xFF and
    // stops at "#", and "4A3" gives 0x4A and drops the lone 3.
    for (qsizetype i = 0; i + 1 < text.size() + 1; i += 2) {
        if (i >= text.size() || text[i] == u'#')
            break;
        if (i + 1 >= text.size())
            break; // half a pair at the end
        const int hi = hex(text[i]), lo = hex(text[i + 1]);
        if (hi < 0 || lo < 0)
            break;
        out.append(char(hi * 16 + lo));
    }
    return out;
}

QString TRMTemplateStream::encodeText(const QByteArray& bytes) {
    // Writes uppercase pairs and a closing "#": bytes 0x0A 0xFF give "0AFF#", which decodeText
    // reads back unchanged.
    return QString::fromLatin1(bytes.toHex().toUpper()) + u'#';
}

// --- reading -----------------------------------------------------------------------------

void TRMTemplateStream::readHeader(TRMStreamReader& r, Header& h) {
    const int v = h.v;
    // Only streams from version 36 on store the two sub-versions. Before that they stay 0, so
    // combined() is the version times 100.
    if (v >= 36) {
        h.s1 = r.u8("sub-version");
        h.s2 = r.u8("sub-version");
    }
    const int c = h.combined();
    // Above 4101 a signature follows. If the string is the letters alone, byte 26 must come after
    // it; otherwise the string must be the whole signature, byte 26 included. Any other case, or a
    // string that cannot be read, throws an error whose message ends in "no signature", which read
    // turns into the NoSignature status.
    if (c > 4101) {
        const qsizetype at = r.pos();
        QString sig;
        try {
            sig = r.string("signature");
        } catch (const Error&) {
            throw Error(QStringLiteral("template offset %1: no signature").arg(at));
        }
        const QString letters = QString::fromLatin1(signature().chopped(1));
        if (sig == letters && !r.atEnd() && r.u8() == 26) {
            // The letters as the string, byte 26 after it.
        } else if (sig != QString::fromLatin1(signature())) {
            throw Error(QStringLiteral("template offset %1: no signature").arg(at));
        }
    }
    if (c > 4003)
        h.printBackColor = r.u8("print background flag") != 0;
    if (c > 4099) {
        h.offsetTop = r.i32("print offset top");
        h.offsetLeft = r.i32("print offset left");
    }
    // The writer's sub-version 11 means this byte is present in every stream it writes.
    if (h.s2 > 10)
        h.pagePerPage = r.u8("page per page flag") != 0;
    if (c > 4001)
        for (int i = 0; i < 5; ++i)
            h.info.append(r.string("report information"));
    // writeHeader writes this skipped byte as 0.
    if (v >= 32)
        r.skip(1);
    if (v >= 35)
        h.taoda = r.u8("print-to-form flag") != 0;
    // Streams below combined version 4101 carry two more bytes here. A stream at exactly 4101 has
    // neither these bytes nor a signature.
    if (c < 4101)
        r.skip(2);
    h.doublePass = r.u16("double pass flag") != 0;
    h.printer = r.string("printer name");
}

void TRMTemplateStream::readPage(TRMStreamReader& r, TRMPage& page, const Header& h) {
    const int v = h.v;
    if (v > 23) {
        page.Type = r.u8("page type");
        page.Caption = r.string("page caption");
        page.setObjectName(r.string("page name"));
    }
    if (v > 24) {
        page.Left = r.i32("form left");
        page.Top = r.i32("form top");
        page.Width = r.i32("form width");
        page.Height = r.i32("form height");
        page.Color = r.i32("form colour");
        page.BorderStyle = r.u8("border style");
        page.Position = r.u8("position");
    }
    page.Size = r.i32("paper code");
    // From sub-version 10 on, the six values are taken as stored. Earlier streams keep sizes in
    // tenths (2100 becomes 210000) and margins in pixels, which readMicrometres converts.
    if (h.s2 > 9) {
        page.PaperWidth = r.i32("paper width");
        page.PaperHeight = r.i32("paper height");
        page.LeftMargin = r.i32("left margin");
        page.TopMargin = r.i32("top margin");
        page.RightMargin = r.i32("right margin");
        page.BottomMargin = r.i32("bottom margin");
    } else {
        page.PaperWidth = readMicrometres(r, kMicrometresPerTenth, "paper width");
        page.PaperHeight = readMicrometres(r, kMicrometresPerTenth, "paper height");
        page.LeftMargin = readMicrometres(r, kMicrometresPerPixel, "left margin");
        page.TopMargin = readMicrometres(r, kMicrometresPerPixel, "top margin");
        page.RightMargin = readMicrometres(r, kMicrometresPerPixel, "right margin");
        page.BottomMargin = readMicrometres(r, kMicrometresPerPixel, "bottom margin");
    }
    page.Orientation = r.u8("orientation");
    if (v < 23)
        r.skip(6);
    page.PrintToPrevPage = r.u16("print to previous page") != 0;
    if (h.combined() < 4003)
        r.skip(2);
    page.Columns = r.i32("columns");
    page.ColumnGap =
        h.s2 > 9 ? r.i32("column gap") : readMicrometres(r, kMicrometresPerPixel, "column gap");
    page.PaperSource = v >= 24 ? r.i32("paper source") : 0;
    if (v > 26)
        page.Script = r.stringList("page script");
    // The picture's start is kept so that a derived background size that does not fit 32 bits is
    // reported at that offset.
    const qsizetype pictureAt = r.pos();
    if (v > 32)
        TRMViewStream::readPicture(r, page.BackPicture, nullptr);
    if (v > 33) {
        page.BackgroundLeft = r.i32("background left");
        page.BackgroundTop = r.i32("background top");
    }
    // Before version 40 the background size was not stored, so it is derived from the picture at
    // 96 per inch.
    if (v > 39) {
        page.BackgroundWidth = r.i32("background width");
        page.BackgroundHeight = r.i32("background height");
    } else if (!page.BackPicture.isEmpty()) {
        backgroundSizeAt96(r, pictureAt, page.BackPicture.Data, page.BackgroundWidth,
                           page.BackgroundHeight);
    }
    if (h.combined() > 4000)
        page.AutoHCenter = r.u8("auto centre flag") != 0;
}

void TRMTemplateStream::readDictionaryLists(TRMStreamReader& r, TRMDataDictionary& dictionary) {
    auto readList = [&r](TRMDataDictionary::NameValues& list) {
        const qsizetype at = r.pos();
        // The count check multiplies in 64 bits, so a huge count cannot wrap. A negative count, or
        // 1000 entries with 100 bytes left, fails at the count's own position before any entry is
        // read.
        const int32_t count = r.i32("dictionary count");
        // Every pair takes at least six bytes.
        if (count < 0 || qint64(count) * 6 > r.remaining())
            r.failAt(at, QStringLiteral("dictionary list of %1 entries but %2 bytes remain")
                             .arg(count)
                             .arg(r.remaining()));
        // The list is cleared first, so a second dictionary record replaces the lists rather than
        // adding to them.
        list.clear();
        for (int32_t i = 0; i < count; ++i) {
            const QString name = r.string("dictionary name");
            const QString value = r.string("dictionary value");
            list.append({name, value});
        }
    };
    readList(dictionary.Variables);
    readList(dictionary.DatasetAliases);
    readList(dictionary.FieldAliases);
}

// Old dictionaries kept aliases without a value; such an alias names nothing unless its name
// is itself a field reference, and a field alias without a value never does.
void TRMTemplateStream::dropEmptyAliases(TRMReportDesign& report) {
    // A lookup that throws counts as not resolving, so a damaged name drops its alias instead of
    // stopping the load.
    auto resolves = [&report](const QString& name) {
        TRMDataDictionary::FieldRef ref;
        try {
            return TRMDataBinding::resolveField(report, name, nullptr, ref);
        } catch (const Error&) {
            return false;
        }
    };
    report.Dictionary.DatasetAliases.removeIf(
        [&](const auto& nv) { return nv.second.isEmpty() && !resolves(nv.first); });
    report.Dictionary.FieldAliases.removeIf([](const auto& nv) { return nv.second.isEmpty(); });
}

void TRMTemplateStream::readDictionary(TRMStreamReader& r, TRMReportDesign& report,
                                       const Header& h) {
    // The dictionary record version is read and discarded. A version 30 stream has neither this
    // word nor the cleaning below.
    if (h.v > 30)
        r.u16("dictionary version");
    readDictionaryLists(r, report.Dictionary);
    if (h.v < 30)
        dropEmptyAliases(report);
}

void TRMTemplateStream::readOldDictionary(TRMStreamReader& r, TRMReportDesign& report) {
    readDictionaryLists(r, report.Dictionary);
    dropEmptyAliases(report);
}

// Reads one view record. Returns false when loading must stop (an unknown class in a stream
// without end positions).
bool TRMTemplateStream::readViewRecord(TRMStreamReader& r, TRMReportDesign& report, int kind,
                                       const Header& h, Result& result) {
    const int v = h.v;
    // read has already consumed the marker, so the record starts one byte back. This position is
    // passed to the old-coordinate conversion.
    const qsizetype recordAt = r.pos() - 1; // the marker byte
    QString className;
    if (kind == gtAddIn) {
        className = r.string("class name");
        // Two lookup control classes are loaded as TRMDBLookupControl.
        if (className == u"TRMBDELookupControl" || className == u"TRMIBXLookupControl")
            className = QStringLiteral("TRMDBLookupControl");
    }
    // Framed memos of either name load as plain memos, and 8 bytes of their own are skipped after
    // the view data.
    const bool framed = className == u"TFRFramedMemoView" || className == u"TRMFramedMemoView";
    const int pageIndex = r.u8("page index");
    qint64 end = -1;
    if (v > 28) {
        const qsizetype at = r.pos();
        end = r.i32("view end position");
        // The end must lie inside the stream and no earlier than the byte after this integer.
        r.checkEndPosition(end, at + 4, "view");
    }

    TRMView* view = nullptr;
    if (framed)
        view = TRMViewFactory::create(gtMemo, nullptr);
    else if (kind == gtAddIn)
        view = TRMViewFactory::createAddIn(className, nullptr);
    else
        view = TRMViewFactory::create(kind, nullptr);
    // The unique_ptr owns the view until the view is handed to its page, so every early return or
    // error below deletes it.
    std::unique_ptr<TRMView> owner(view);

    // An unregistered add-in is listed once by name. With an end position the record is skipped.
    // Without one, an add-in stops loading and keeps the design read so far, while an unknown
    // built-in kind is a read error.
    if (!view) {
        if (kind == gtAddIn && !result.missingClasses.contains(className))
            result.missingClasses.append(className);
        if (end >= 0) {
            r.seek(end);
            return true;
        }
        if (kind == gtAddIn) {
            result.stoppedAtMissingClass = true;
            return false;
        }
        r.fail(QStringLiteral("view of unknown kind %1").arg(kind));
    }

    const qsizetype start = r.pos();
    try {
        TRMViewStream::readView(r, *view, TRMViewStream::Template);
        if (framed)
            r.skip(8, "framed memo extra");
        // Data that runs past the end position counts as damage and, like every error in this
        // block, skips the record when an end position exists.
        if (end >= 0 && r.pos() > end)
            r.failAt(start, QStringLiteral("view data runs past its end position %1").arg(end));
        // Designs older than page records of their own name views on pages that exist
        // implicitly; newer streams write every page before the views.
        if (v < 24)
            while (report.pageCount() <= pageIndex)
                report.addPage();
        // A page index with no page is an error, so with an end position the view is dropped
        // rather than the load failing.
        if (pageIndex >= report.pageCount())
            r.failAt(start, QStringLiteral("view of page %1 but the template has %2 pages")
                                .arg(pageIndex)
                                .arg(report.pageCount()));
    } catch (const Error&) {
        // A damaged view with a sound end position is skipped; without one the stream
        // cannot be followed any further.
        if (end < 0)
            throw;
        r.seek(end);
        return true;
    }
    // Seeking to the end also skips any bytes of the record that the view did not read.
    if (end >= 0)
        r.seek(end);
    TRMPage* page = report.page(pageIndex);
    // Only pages of types other than dialogs are converted, and only for streams before 38.1.
    if (h.oldCoordinates() && page->Type != ptDialog)
        OldCoordinates::convertView(*view, r, recordAt);
    // A view without a name gets one that is unique on its page, built from its class stem.
    if (view->objectName().isEmpty())
        view->setObjectName(page->uniqueViewName(viewBaseName(*view)));
    view->PageIndex = pageIndex;
    page->addView(owner.release());
    return true;
}

void TRMTemplateStream::afterLoad(TRMReportDesign& report) {
    // Runs after all records, so a subreport may name a page read after it. A SubPage that names
    // no page is passed over.
    for (TRMPage* page : report.pages())
        for (TRMView* view : page->views())
            if (auto* sub = qobject_cast<TRMSubReportView*>(view))
                if (TRMPage* target = report.page(sub->SubPage))
                    target->IsSubReportPage = true;
}

TRMTemplateStream::Result TRMTemplateStream::read(TRMReportDesign& report,
                                                  const QByteArray& bytes) {
    Result result;
    // An empty stream clears only the dictionary and leaves pages and views as they are.
    if (bytes.isEmpty()) {
        report.Dictionary.clear();
        result.status = Empty;
        return result;
    }
    TRMStreamReader r(bytes, QStringLiteral("template"));
    Header h;
    h.v = uint8_t(bytes[0]);
    result.version = h.v;
    // A too-new stream is reported before ClearDesign, so the report keeps its design.
    if (h.v > kMaxVersion) {
        result.status = TooNew;
        result.error = QStringLiteral("template offset 0: version %1 is newer than %2")
                           .arg(h.v)
                           .arg(kMaxVersion);
        return result;
    }
    report.ClearDesign();
    try {
        // Streams of version 20 or less have no header and are all read as version 21. The reader
        // stays at byte 0, because that byte is the first record marker.
        if (h.v <= 20) {
            // No header: records start at the first byte.
            h.v = 21;
            r.setVersion(h.v);
            h.info = QStringList(5, QString());
        } else {
            r.setVersion(h.v);
            // Steps over the version byte already taken from bytes[0].
            r.u8();
            try {
                readHeader(r, h);
            } catch (const Error& e) {
                // readHeader signals a missing signature only through this message ending.
                if (e.message().endsWith(QStringLiteral("no signature"))) {
                    result.status = NoSignature;
                    result.error = e.message();
                    return result;
                }
                throw;
            }
        }
        report.PrintBackColor = h.printBackColor;
        report.PrintOffsetTop = h.offsetTop;
        report.PrintOffsetLeft = h.offsetLeft;
        report.PrintPagePerPage = h.pagePerPage;
        // Streams at combined version 4001 or below read no report information. The empty list
        // they leave is replaced by five empty strings.
        report.ReportInfo = h.info.size() == 5 ? h.info : QStringList(5, QString());
        report.PrintToForm = h.taoda;
        report.DoublePass = h.doublePass;
        report.PrinterName = h.printer;

        while (!r.atEnd()) {
            const qsizetype at = r.pos();
            const uint8_t marker = r.u8("record marker");
            if (marker == kMarkerPage) {
                readPage(r, *report.addPage(), h);
            } else if (marker == kMarkerDictionary) {
                readDictionary(r, report, h);
            } else if (marker == kMarkerOldDictionary) {
                readOldDictionary(r, report);
            } else if (marker == kMarkerEnd) {
                break;
            } else if (marker <= gtAddIn) {
                if (!readViewRecord(r, report, marker, h, result))
                    break;
            } else {
                r.failAt(at, QStringLiteral("record marker %1 is not a page, view or dictionary")
                                 .arg(marker));
            }
        }
        afterLoad(report);
    } catch (const Error& e) {
        // Pages, views and dictionary entries read before the error stay in the report.
        result.status = ReadError;
        result.error = e.message();
        return result;
    }
    result.status = Loaded;
    return result;
}

// --- writing -----------------------------------------------------------------------------

void TRMTemplateStream::writeHeader(TRMStreamWriter& w, const TRMReportDesign& report) {
    // Writes the current version and sub-versions, so each version test in readHeader takes its
    // newest branch.
    w.u8(kVersion);
    w.u8(kSubVersion1);
    w.u8(kSubVersion2);
    // The signature goes out as raw bytes between a uint16 length and a byte 0. This length form
    // reads back as one string equal to the whole signature, byte 26 included.
    const QByteArray sig = signature();
    w.u16(uint16_t(sig.size()));
    w.bytes(sig);
    w.u8(0);
    w.u8(report.PrintBackColor ? 1 : 0);
    w.i32(report.PrintOffsetTop);
    w.i32(report.PrintOffsetLeft);
    w.u8(report.PrintPagePerPage ? 1 : 0);
    for (int i = 0; i < 5; ++i)
        w.string(report.ReportInfo.value(i));
    // This is the byte that readHeader skips for version 32 and later.
    w.u8(0);
    w.u8(report.PrintToForm ? 1 : 0);
    w.u16(report.DoublePass ? 1 : 0);
    w.string(report.PrinterName);
}

void TRMTemplateStream::writePage(TRMStreamWriter& w, const TRMPage& page) {
    w.u8(uint8_t(page.Type));
    w.string(page.Caption);
    w.string(page.objectName());
    w.i32(page.Left);
    w.i32(page.Top);
    w.i32(page.Width);
    w.i32(page.Height);
    w.i32(page.Color);
    w.u8(uint8_t(page.BorderStyle));
    w.u8(uint8_t(page.Position));
    w.i32(page.Size);
    w.i32(page.PaperWidth);
    w.i32(page.PaperHeight);
    w.i32(page.LeftMargin);
    w.i32(page.TopMargin);
    w.i32(page.RightMargin);
    w.i32(page.BottomMargin);
    w.u8(uint8_t(page.Orientation));
    w.u16(page.PrintToPrevPage ? 1 : 0);
    w.i32(page.Columns);
    w.i32(page.ColumnGap);
    w.i32(page.PaperSource);
    w.stringList(page.Script);
    TRMViewStream::writePicture(w, page.BackPicture, nullptr);
    w.i32(page.BackgroundLeft);
    w.i32(page.BackgroundTop);
    w.i32(page.BackgroundWidth);
    w.i32(page.BackgroundHeight);
    w.u8(page.AutoHCenter ? 1 : 0);
}

void TRMTemplateStream::writeDictionary(TRMStreamWriter& w, const TRMReportDesign& report) {
    // Dictionary record version 1, which streams newer than 30 read and discard.
    w.u16(1);
    for (const auto* list : {&report.Dictionary.Variables, &report.Dictionary.DatasetAliases,
                             &report.Dictionary.FieldAliases}) {
        w.i32(int32_t(list->size()));
        for (const auto& nv : *list) {
            w.string(nv.first);
            w.string(nv.second);
        }
    }
}

QByteArray TRMTemplateStream::write(const TRMReportDesign& report) {
    TRMStreamWriter w;
    writeHeader(w, report);
    for (const TRMPage* page : report.pages()) {
        w.u8(kMarkerPage);
        writePage(w, *page);
    }
    // Views are written after all pages, so every page index they name already exists when they
    // are read.
    for (int p = 0; p < report.pageCount(); ++p) {
        for (const TRMView* view : report.page(p)->views()) {
            w.u8(uint8_t(view->viewKind()));
            if (view->viewKind() == gtAddIn)
                w.string(view->rmClassName());
            w.u8(uint8_t(std::min(p, 255)));
            // A placeholder is written for the end position and patched after the view's data with
            // the absolute offset, which the reader checks and seeks to.
            const qsizetype at = w.reserveI32();
            TRMViewStream::writeView(w, *view, TRMViewStream::Template);
            w.patchI32(at, int32_t(w.pos()));
        }
    }
    // The dictionary always comes last, with no end marker after it; the reader stops at the last
    // byte.
    w.u8(kMarkerDictionary);
    writeDictionary(w, report);
    return w.take();
}

} // namespace kestrane::report
