/*
 * Turns the host's command line into HostOptions with QCommandLineParser and chooses the default
 * path of the SQLite demo database. DatabaseOptions registers its options before parsing and reads
 * them back afterwards. Module, no-module and exit-after-start are read after that. Any failure
 * returns false with the reason in error.
 */
#include "host/HostOptions.h"

#include "host/DatabaseOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace kestrane::host {

bool HostOptions::parse(const QStringList& arguments, HostOptions& options, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Kestrane substitute host: runs the reconciled-receipt query module (DllKestrane.so)\n"
        "on an embedded SQLite demo database or on PostgreSQL."_qs);
    parser.addHelpOption();
    // The same object adds its options before parse() and reads them after it, so both calls must
    // use it.
    const DatabaseOptions database;
    database.addTo(parser);
    const QCommandLineOption module(u"module"_qs,
                                    u"The module library (default: DllKestrane.so beside the "
                                    "executable)."_qs,
                                    u"file"_qs);
    const QCommandLineOption noModule(u"no-module"_qs,
                                      u"Start the database and the window without the module."_qs);
    const QCommandLineOption exitAfterStart(
        u"exit-after-start"_qs, u"Print what was started and exit: 0 when everything started, 2 "
                                "when the module could not be loaded, 1 on any other failure."_qs);
    parser.addOptions({module, noModule, exitAfterStart});
    // parse() rather than process() returns unknown or malformed options as error text instead of
    // ending the program.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    if (parser.isSet(u"help"_qs)) {
        // showHelp prints the help and exits the process with code 0, so nothing after it runs.
        parser.showHelp(0);
    }
    // No positional arguments are taken: "host extra" fails with "unexpected argument: extra".
    if (!parser.positionalArguments().isEmpty()) {
        error = u"unexpected argument: "_qs + parser.positionalArguments().first();
        return false;
    }
    if (!database.read(parser, options, error))
        return false;
    // This is empty when --module is absent, and no default is filled in here.
    options.modulePath = parser.value(module);
    options.noModule = parser.isSet(noModule);
    options.exitAfterStart = parser.isSet(exitAfterStart);
    return true;
}

QString HostOptions::defaultDatabasePath() {
    // When the platform has no writable data location, the file goes under the executable's
    // directory instead, still in a kestrane subdirectory. That directory is not created here.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    return QDir(dir).filePath(u"kestrane/kestrane-demo.sqlite"_qs);
}

} // namespace kestrane::host
