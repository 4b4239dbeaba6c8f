// kestrane-pages: draws the pages of a prepared report (.rmp) to PNG images, to look at a
// report without a display. See --help.
#include "report/TRMReport.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/render/TRMPageImage.h"
#include "report/render/TRMPageRenderer.h"
#include "report/streams/TRMPreparedReport.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>

using namespace kestrane::report;

int main(int argc, char** argv) {
    // Unless the caller chose a platform, the offscreen one is used so the tool runs without a
    // display; it must be set before QApplication is built, since that is when the platform is
    // read.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws the pages of a prepared report to PNG images named page-N.png."));
    parser.addHelpOption();
    const QCommandLineOption dpi("dpi", "Resolution of the images (default 96).", "dots", "96");
    const QCommandLineOption first("pages", "How many pages from the first (default all).",
                                   "count");
    parser.addOptions({dpi, first});
    parser.addPositionalArgument("report", "The prepared report (.rmp).");
    parser.addPositionalArgument("folder", "Where the images go (created when missing).");
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    // showHelp(1) prints the usage and exits with status 1 unless exactly the report and the
    // folder are given.
    if (args.size() != 2)
        parser.showHelp(1);
    bool ok = false;
    const double dots = parser.value(dpi).toDouble(&ok);
    // A value that is not a number leaves ok false and is refused like one outside 10 to 1200.
    if (!ok || dots < 10 || dots > 1200) {
        std::fprintf(stderr, "kestrane-pages: resolution must be a number from 10 to 1200\n");
        return 1;
    }
    // Messages the engine would show in a box are printed instead.
    kestrane::ui::ScriptedModalRunner runner;
    // While this scope lives, engine message boxes are recorded into runner.messages() instead of
    // shown, so loading can report them below.
    kestrane::ui::ScopedModalRunner scoped(runner);
    TRMReport report;
    if (!report.LoadPreparedReportFromFile(args[0])) {
        QString why = report.lastLoadError();
        for (const kestrane::ui::MessageRequest& m : runner.messages())
            why += (why.isEmpty() ? QString() : QStringLiteral(" ")) + m.text;
        std::fprintf(stderr, "kestrane-pages: %s: %s\n", qPrintable(args[0]), qPrintable(why));
        return 1;
    }
    if (!QDir().mkpath(args[1])) {
        std::fprintf(stderr, "kestrane-pages: cannot create %s\n", qPrintable(args[1]));
        return 1;
    }
    const TRMEMFPages& pages = *report.EMFPages();
    int count = pages.Count();
    if (parser.isSet(first))
        count = qBound(0, parser.value(first).toInt(), count);
    TRMPageRenderer renderer;
    for (int i = 0; i < count; ++i) {
        const std::unique_ptr<TRMPage> page = TRMPreparedReport::unpackPage(pages, i);
        // Names count from 1, so i = 0 writes page-1.png.
        const QString name = QDir(args[1]).filePath(QStringLiteral("page-%1.png").arg(i + 1));
        // The first failed save ends with status 1; images already written stay.
        if (!renderPageImage(renderer, pages, i, *page, dots).save(name)) {
            std::fprintf(stderr, "kestrane-pages: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    std::printf("%d of %d pages drawn to %s\n", count, int(pages.Count()), qPrintable(args[1]));
    return 0;
}
