#pragma once
// The aggregate function calls a text holds: SUM, COUNT, AVG, MAX and MIN called inside its
// bracketed expressions, with their argument texts. Preparation finds them before it forms a
// design page so that the data bands can feed them record by record; the call's key is the
// same whether it is read from the text or met at evaluation time.
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrane::report {

struct TRMAggregateCall {
    QString function; // upper case
    QStringList args; // trimmed argument texts
    QString key() const { return key(function, args); }
    static QString key(const QString& function, const QStringList& args);
    static bool isAggregate(const QString& name);
};

class TRMAggregateCalls {
public:
    // Every call in the bracketed expressions of `text`, nested ones included.
    static QList<TRMAggregateCall> find(const QString& text);

private:
    static void scanExpression(const QString& expression, QList<TRMAggregateCall>& out);
};

} // namespace kestrane::report
