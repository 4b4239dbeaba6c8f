// kestrane: the query screen without a display. See --help.
#include "BatchOptions.h"
#include "FormDriver.h"

#include "common/Error.h"
#include "host/HostDatabase.h"
#include "host/SqlCoorDisp.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTableView>

using namespace kestrane;

namespace {

// Width of a text in terminal columns: Chinese characters take two.
int displayWidth(const QString& text) {
    // Counts each UTF-16 unit from U+1100 upward as two columns and everything else as one: "食品"
    // gives 4 and "12.50" gives 5.
    int width = 0;
    for (QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

// Fills with spaces up to `width` columns, before the text when `right` is set and after it
// otherwise. pad("食品", 6, false) appends two spaces, and a text already that wide gets none.
QString pad(const QString& text, int width, bool right) {
    const QString fill(qMax(0, width - displayWidth(text)), u' ');
    return right ? fill + text : text + fill;
}

// The header and the first `rows` rows of the grid's visible columns, aligned.
void printTable(QTextStream& out, QTableView& grid, int rows) {
    QAbstractItemModel* model = grid.model();
    // Only the columns the grid shows take part, in model order; hidden columns are neither
    // printed nor measured.
    QList<int> columns;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grid.isColumnHidden(c))
            columns << c;
    const int shown = qMin(rows, model->rowCount());
    QList<QStringList> cells;
    QStringList header;
    for (int c : columns)
        header << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    cells << header;
    for (int r = 0; r < shown; ++r) {
        QStringList line;
        for (int c : columns)
            line << model->index(r, c).data().toString();
        cells << line;
    }
    // Each column is as wide as its widest cell among the header and the printed rows. A header of
    // width 4 over values of width 5 and 3 gives 5.
    QList<int> widths(columns.size(), 0);
    for (const QStringList& line : cells)
        for (qsizetype i = 0; i < line.size(); ++i)
            widths[i] = qMax(widths[i], displayWidth(line[i]));
    for (qsizetype r = 0; r < cells.size(); ++r) {
        QStringList padded;
        for (qsizetype i = 0; i < cells[r].size(); ++i) {
            // The header line is always left-aligned. Data cells follow the alignment the model
            // gives the first row of their column, so a column is aligned the same way all the way
            // down.
            const bool right =
                r > 0 &&
                (model->index(0, columns[i]).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
            padded << pad(cells[r][i], widths[i], right);
        }
        // Columns are separated by two spaces, and trimming removes the padding at both ends of
        // the line.
        out << padded.join(QStringLiteral("  ")).trimmed() << "\n";
    }
    // With 25 rows and --rows 10 this prints "... (15 more rows)".
    if (model->rowCount() > shown)
        out << "... (" << model->rowCount() - shown << " more rows)\n";
}

// Footers are indexed by model column, hidden columns included, and empty entries are skipped. The
// loop stops at whichever ends first, the footer list or the column count.
void printFooters(QTextStream& out, QTableView& grid, const QStringList& footers) {
    QAbstractItemModel* model = grid.model();
    for (int c = 0; c < footers.size() && c < model->columnCount(); ++c)
        if (!footers[c].isEmpty())
            out << "  " << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() << ": "
                << footers[c] << "\n";
}

// Prepares the chosen print and shows, exports or prints it. 2 when the screen showed an
// error (or refused), 1 when a step did nothing without a message; the step is named then.
int runPrint(batch::FormDriver& driver, const batch::BatchOptions& options, QTextStream& out,
             QTextStream& err) {
    // The steps run in a fixed order: preview, page image, export, printer. The first one that
    // fails stops all the steps after it.
    driver.choosePrint(options);
    QString failedStep;
    if (options.previewPages) {
        const int pages = driver.preparePrint();
        if (pages > 0) {
            out << "pages: " << pages << "\n";
            out << "page 1:\n";
            for (const QString& line : driver.pageText(1))
                out << "  " << line << "\n";
        } else {
            failedStep = QStringLiteral("no pages were prepared (has the view any rows?)");
        }
    }
    if (failedStep.isEmpty() && !options.pageImage.isEmpty()) {
        // Pages a successful preview already prepared are reused; otherwise they are prepared
        // here, and zero pages counts as a failure of this step.
        const bool prepared = options.previewPages || driver.preparePrint() > 0;
        const QImage page = prepared ? driver.pageImage(1, options.pageImageDpi) : QImage();
        if (!page.isNull() && page.save(options.pageImage, "PNG"))
            out << "page image: " << options.pageImage << "\n";
        else
            failedStep = QStringLiteral("page 1 was not drawn into ") + options.pageImage;
    }
    if (failedStep.isEmpty() && !options.exportFile.isEmpty()) {
        if (driver.exportPrint(options.exportFile))
            out << "exported: " << options.exportFile << "\n";
        else
            failedStep = QStringLiteral("nothing was exported to ") + options.exportFile;
    }
    if (failedStep.isEmpty() && !options.printer.isEmpty()) {
        if (driver.printOn(options.printer))
            out << "printed on: " << options.printer << "\n";
        else
            failedStep = QStringLiteral("nothing was printed on \"%1\" (is a printer of that "
                                        "name installed? \"pdf:FILE\" prints into a PDF file)")
                             .arg(options.printer);
    }
    // Errors the screen reported take precedence: they are printed and give 2, and a failed step's
    // own text is then left out.
    for (const QString& message : driver.errors())
        err << "kestrane: " << message << "\n";
    if (!driver.errors().isEmpty())
        return 2;
    if (!failedStep.isEmpty())
        err << "kestrane: " << failedStep << "\n";
    return failedStep.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // The platform is chosen when QApplication is constructed, so the offscreen default must be
    // set before it; a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrane"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    batch::BatchOptions options;
    QString usageError;
    if (!batch::BatchOptions::parse(QApplication::arguments(), options, usageError)) {
        err << "kestrane: " << usageError << "\n(see kestrane --help)\n";
        return 1;
    }

    host::SqlCoorDisp* service = nullptr;
    try {
        // Opening the database may throw, and any exception here ends the run with status 1 before
        // the screen module is loaded.
        std::unique_ptr<host::SqlBackend> db = host::HostDatabase::open(options.host, err);
        out << "database: " << db->description() << " (" << options.host.kind << ")\n";
        service = new host::SqlCoorDisp(std::move(db), options.host.kind, options.host.today);
        if (!options.host.traceFile.isEmpty())
            service->setTraceFile(options.host.traceFile);
    } catch (const std::exception& e) {
        err << "kestrane: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }

    int status = 0;
    {
        // The module is loaded from the executable's directory. This block ends the driver's life,
        // and the form's with it, before the service it was handed is released below.
        batch::FormDriver driver(
            QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("DllKestrane.so")),
            err);
        if (!driver.start(service, options.host.operatorCode)) {
            status = 1;
        } else {
            driver.query(options);
            // The filter runs only after a query that drew neither a usage error nor a screen
            // error.
            const auto refused = [&driver] {
                return !driver.errors().isEmpty() || !driver.usageErrors().isEmpty();
            };
            if (!refused() && !options.filter.isEmpty())
                driver.filter(options.filter);
            QTableView* grid = driver.grid();
            // Usage errors are checked before screen errors, so a run that produced both exits
            // with 1.
            if (!driver.usageErrors().isEmpty()) {
                for (const QString& message : driver.usageErrors())
                    err << "kestrane: " << message << "\n";
                status = 1;
            } else if (!driver.errors().isEmpty()) {
                for (const QString& message : driver.errors())
                    err << "kestrane: " << message << "\n";
                status = 2;
            } else if (grid) {
                out << "view: " << options.view << "\n";
                out << "rows: " << grid->model()->rowCount() << "\n";
                out << "footers:\n";
                printFooters(out, *grid, driver.footers());
                printTable(out, *grid, options.rows);
            }
            // Printing runs only after a clean query. The screenshot is attempted whatever the
            // status, and its failure raises the status to 1 only when it was still 0.
            if (status == 0 && options.wantsPrint())
                status = runPrint(driver, options, out, err);
            if (!options.screenshot.isEmpty() && !driver.screenshot(options.screenshot)) {
                err << "kestrane: the picture could not be written to " << options.screenshot
                    << "\n";
                status = status ? status : 1;
            }
        }
    }
    service->Release();
    return status;
}
