// Feeds arbitrary bytes to the rich text reader, as a template's rich-text view or a grid
// report's header would carry them. Checks that what is read survives writing and reading
// again (the text exactly, the whole document after one round), then expands macros, lays
// the text out and draws it.
#include "report/expressions/ExpressionText.h"
#include "report/richtext/TRMRichLayout.h"
#include "report/richtext/TRMRichMacros.h"
#include "report/richtext/TRMRtfReader.h"
#include "report/richtext/TRMRtfWriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kestrane::report;

// The font database keeps what fontconfig finds for each fallback it looks up until the
// process ends; those lookups are not the reader's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TRMRichDocument doc = TRMRtfReader::read(bytes);
    const TRMRichDocument again = TRMRtfReader::read(TRMRtfWriter::write(doc));
    if (again.plainText() != doc.plainText())
        std::abort();
    if (TRMRtfReader::read(TRMRtfWriter::write(again)) != again)
        std::abort();
    TRMRichMacros::expand(doc, &ExpressionText::findBracketEnd, [](const QString& expr) -> QString {
        return expr.left(8) + QStringLiteral("\n[");
    });
    if (size > 4096)
        return 0; // layout of long texts is slow and adds nothing new
    // Every new family name sends the font database to fontconfig, whose lookups it keeps for
    // the process (and the leak checker reports); the layout is the same with known names.
    static const QStringList kFamilies{QStringLiteral("宋体"), QStringLiteral("Arial"),
                                       QStringLiteral("黑体")};
    for (TRMRichParagraph& p : doc.paragraphs)
        for (TRMRichRun& run : p.runs)
            run.format.family = kFamilies[qHash(run.format.family) % kFamilies.size()];
    TRMRichLayout layout(doc);
    layout.setWidth(240);
    const double height = layout.height();
    if (!(height >= 0))
        std::abort();
    QImage image(120, 80, QImage::Format_RGB32);
    QPainter painter(&image);
    layout.draw(painter, QPointF(2, 2), QSizeF(0.5, 0.5), QRectF(0, 0, 240, 160));
    layout.lines();
    return 0;
}
