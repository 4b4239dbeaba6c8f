/*
 * Turns the command line into a BatchOptions and checks every value before it is stored. The
 * options are registered on a QCommandLineParser in the order --help lists them, with
 * host::DatabaseOptions adding its own in between. The arguments are parsed without exiting on
 * errors. Each value is then read and checked in turn, and the first bad one returns false with
 * its message in `error`. Condition and filter rows share one row parser, and the two number
 * options share one range check.
 */
#include "BatchOptions.h"

#include "host/DatabaseOptions.h"
#include "query/QueryStatementBuilder.h"

#include <QCommandLineParser>
#include <cstdio>
#include <limits>

namespace kestrane::batch {

namespace {

using query::kQueryViewCount;
using query::QueryStatementBuilder;
using query::QueryView;

// Accepts exactly eight digits in year, month, day order; a day the calendar lacks gives an
// invalid date and false.
bool parseDate(const QString& text, QDate& date) {
    date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    return date.isValid();
}

// These are the only two relation words a condition row accepts, and they are matched against the
// last piece of the row.
const QString kAnd = QStringLiteral("并且");
const QString kOr = QStringLiteral("或者");

// "label,operator,value[,relation]"; the value may itself hold commas (a list of values), so
// the relation is recognised by its word. A last piece that reads like a relation in other
// words ("AND", "or") is refused rather than taken into the value.
bool parseCondition(const QString& text, ConditionInput& row, QString& error) {
    // The generic message is stored first so every false return below carries a text; the relation
    // check replaces it with a more precise one.
    error = QStringLiteral("a condition row is \"label,operator,value[,relation]\": ") + text;
    QStringList parts = text.split(u',');
    if (parts.size() < 3)
        return false;
    row.label = parts.takeFirst().trimmed();
    row.op = parts.takeFirst().trimmed();
    // A relation is looked for only when at least two pieces follow the operator, so "a,=,x" keeps
    // "x" as its value. For "供应商名称,部分等于,食品,饮料,并且" the last piece becomes the relation and the
    // value is "食品,饮料".
    if (parts.size() > 1) {
        const QString last = parts.last().trimmed();
        if (last == kAnd || last == kOr) {
            row.relation = last;
            parts.removeLast();
        } else if (!last.compare(u"and", Qt::CaseInsensitive) ||
                   !last.compare(u"or", Qt::CaseInsensitive)) {
            error = QStringLiteral("the relation of a condition row is %1 or %2, not %3: %4")
                        .arg(kAnd, kOr, last, text);
            return false;
        }
    }
    // The remaining pieces are joined back with commas. An empty value passes here and is left for
    // the condition dialog to judge.
    row.value = parts.join(u',');
    return !row.label.isEmpty() && !row.op.isEmpty();
}

// A whole number from `low` to `high`, digits only.
bool parseNumber(const QString& text, int low, int high, int& value) {
    bool ok = false;
    const int number = text.toInt(&ok);
    // The '+' test refuses "+5" even though toInt reads it. With 24 and 600, "600" is taken, while
    // "601" or "abc" are refused and leave `value` unchanged.
    if (!ok || text.startsWith(u'+') || number < low || number > high)
        return false;
    value = number;
    return true;
}

} // namespace

// `options` is filled step by step, so after a false return it may already hold the values read
// before the bad one.
bool BatchOptions::parse(const QStringList& arguments, BatchOptions& options, QString& error) {
    // parse() is used rather than process() so an unknown option comes back as an error text
    // instead of ending the program.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs the reconciled-receipt query screen without a display: picks a view and dates,\n"
        "answers the condition dialog, runs the query on the substitute host's database,\n"
        "optionally filters, and prints the row count, the footer sums and the first rows.\n"
        "\n"
        "Exit status:\n"
        "  0  done;\n"
        "  1  bad arguments (an unknown option, view, condition field, operator or relation,\n"
        "     a date or number that cannot be read), or a print step that did nothing;\n"
        "  2  the screen refused: it showed an error box, or the condition dialog refused\n"
        "     a row (an empty value, a value that does not suit the field); the screen's\n"
        "     message is printed and nothing is queried or filtered."));
    parser.addHelpOption();
    QStringList viewNames;
    // The accepted view names are the ones the statement builder gives for each view index from 0
    // below kQueryViewCount.
    for (int v = 0; v < kQueryViewCount; ++v)
        viewNames.append(QueryStatementBuilder::viewName(QueryView(v)));
    const QCommandLineOption view(
        {"v", "view"},
        QStringLiteral("View: %1 (default %2).").arg(viewNames.join(u", "), options.view), "name");
    const QCommandLineOption from("from", "Start date YYYYMMDD (default: first of the month).",
                                  "date");
    const QCommandLineOption to("to", "End date YYYYMMDD (default: today).", "date");
    const QCommandLineOption condition({"c", "condition"},
                                       "A condition row \"label,operator,value[,relation]\", e.g. "
                                       "\"供应商名称,部分等于,食品,并且\"; repeat for more rows.",
                                       "row");
    const QCommandLineOption filter(
        {"f", "filter"}, "A filter row in the same form, applied to the result on the client side.",
        "row");
    const QCommandLineOption rows("rows", "Number of result rows to print (default 10).", "n");
    const host::DatabaseOptions database;
    const QCommandLineOption screenshot(
        "screenshot", "Save a picture of the screen after the query (and filter) as a PNG file.",
        "file");
    const QCommandLineOption mode(
        "mode", "Print mode: plain (the grid as shown) or template (default).", "mode");
    const QCommandLineOption templateName(
        "template", "Print template to choose (default: the one named after the view).", "name");
    const QCommandLineOption showConditions(
        "show-conditions", "Show the condition panel before printing (its lines print too).");
    const QCommandLineOption previewPages(
        "preview-pages", "Prepare the pages and print their count and the texts of page 1.");
    const QCommandLineOption exportFile(
        "export",
        "Prepare the pages and export them to FILE through the filter of its "
        "extension (.rmp: the prepared report).",
        "file");
    const QCommandLineOption printer(
        "print",
        "Prepare the pages and print them on PRINTER (\"pdf:FILE\" prints into a PDF file).",
        "printer");
    const QCommandLineOption pageImage(
        "page-image", "Prepare the pages and save page 1, as the page renderer draws it, as a PNG.",
        "file");
    const QCommandLineOption pageImageDpi(
        "page-image-dpi", "Resolution of --page-image in dots per inch (default 96).", "dpi");
    // The order of these calls is the order of the options in --help: screen options, then the
    // database ones, then printing.
    parser.addOptions({view, from, to, condition, filter, rows});
    database.addTo(parser);
    parser.addOptions({screenshot, mode, templateName, showConditions, previewPages, exportFile,
                       printer, pageImage, pageImageDpi});
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // Help goes straight to stdout and the program ends with status 0, so callers never see a
        // return in this case.
        std::fputs(qPrintable(parser.helpText()), stdout);
        std::exit(0);
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().first();
        return false;
    }
    if (parser.isSet(view))
        options.view = parser.value(view);
    // The view is checked even when --view was not given, so the default must also be one of the
    // names.
    if (!viewNames.contains(options.view)) {
        error = QStringLiteral("there is no view %1; the views are %2")
                    .arg(options.view, viewNames.join(u", "));
        return false;
    }
    if (parser.isSet(from) && !parseDate(parser.value(from), options.from)) {
        error = QStringLiteral("--from wants a date YYYYMMDD");
        return false;
    }
    if (parser.isSet(to) && !parseDate(parser.value(to), options.to)) {
        error = QStringLiteral("--to wants a date YYYYMMDD");
        return false;
    }
    // Conditions and filter rows share one loop. Each repetition of the option becomes one row, in
    // command-line order, and the first unreadable row stops parsing.
    for (const auto& [option, list] :
         {std::pair{&condition, &options.conditions}, std::pair{&filter, &options.filter}}) {
        for (const QString& text : parser.values(*option)) {
            ConditionInput row;
            if (!parseCondition(text, row, error))
                return false;
            list->append(row);
        }
    }
    if (parser.isSet(rows) &&
        !parseNumber(parser.value(rows), 0, std::numeric_limits<int>::max(), options.rows)) {
        error = QStringLiteral("--rows needs a whole number of rows, not ") + parser.value(rows);
        return false;
    }
    // The database options are read only after all the screen options have passed.
    if (!database.read(parser, options.host, error))
        return false;
    options.screenshot = parser.value(screenshot);
    if (parser.isSet(mode))
        options.printMode = parser.value(mode);
    // The mode is checked whether it came from the command line or from the default.
    if (options.printMode != QStringLiteral("plain") &&
        options.printMode != QStringLiteral("template")) {
        error = QStringLiteral("--mode is plain or template");
        return false;
    }
    options.templateName = parser.value(templateName);
    options.showConditions = parser.isSet(showConditions);
    options.previewPages = parser.isSet(previewPages);
    options.exportFile = parser.value(exportFile);
    options.printer = parser.value(printer);
    options.pageImage = parser.value(pageImage);
    // The resolution is checked only when it is given; otherwise the 96 from BatchOptions stands.
    if (parser.isSet(pageImageDpi) &&
        !parseNumber(parser.value(pageImageDpi), 24, 600, options.pageImageDpi)) {
        error = QStringLiteral("--page-image-dpi needs a whole number from 24 to 600, not ") +
                parser.value(pageImageDpi);
        return false;
    }
    return true;
}

} // namespace kestrane::batch
