/*
 * Writes one tab-separated line per failure to kestrane.log in the private log folder, holding the
 * time, operator, command and a single-line copy of the text. Failures to open, write or prepare
 * the folder all come back as false instead of an exception.
 */
#include "common/ErrorLog.h"

#include "common/Error.h"
#include "common/PrivateFiles.h"

#include <QDateTime>
#include <QFile>

namespace kestrane {

QString errorLogPath() {
    return privateLogDir() + QStringLiteral("/kestrane.log");
}

bool AppendErrorLog(const QString& operatorCode, const QString& command, const QString& text) {
    try {
        QFile log(errorLogPath());
        if (!log.open(QIODevice::Append | QIODevice::Text))
            return false;
        // Each append narrows the file to owner read and write.
        log.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // One line per failure: the text's own line breaks become spaces.
        const QString oneLine = text.simplified();
        const QString line = QStringLiteral("%1\t操作员 %2\t%3\t%4\n")
                                 .arg(QDateTime::currentDateTime().toString(Qt::ISODate),
                                      operatorCode, command, oneLine);
        return log.write(line.toUtf8()) > 0;
    } catch (const Error&) {
        return false;
    }
}

} // namespace kestrane
