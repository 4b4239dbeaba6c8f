#pragma once
// The command-line options of the database a program runs the module on and of what it tells
// the module, shared by the substitute host and the batch driver so that both take the same
// names, defaults and checks.
#include "host/HostOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace kestrane::host {

class DatabaseOptions {
public:
    DatabaseOptions();

    void addTo(QCommandLineParser& parser) const;
    // Reads the options the parser saw into `options`; false with the text on a bad value.
    bool read(const QCommandLineParser& parser, HostOptions& options, QString& error) const;

private:
    QCommandLineOption m_db;
    QCommandLineOption m_pg;
    QCommandLineOption m_kind;
    QCommandLineOption m_operator;
    QCommandLineOption m_today;
    QCommandLineOption m_seed;
    QCommandLineOption m_lines;
    QCommandLineOption m_regenerate;
    QCommandLineOption m_trace;
};

} // namespace kestrane::host
