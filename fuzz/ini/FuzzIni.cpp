// Fuzz target for the settings file: any bytes as the file's contents can be read, a key
// written into them reads back as written, and a second write of the same key leaves the
// file exactly as the first write did.
#include "common/Error.h"
#include "common/IniProfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

using namespace kestrane;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384)
        return 0;
    static QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString name = QStringLiteral("fuzz.ini");
    {
        QFile file(folder + name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    for (const char* section : {"ColorOption", "明细", "Grid"})
        for (const char* key : {"backcolor", "f_Csmc", ""})
            ReadIniValue(name, QString::fromUtf8(section), QString::fromUtf8(key),
                         QStringLiteral("-"), folder);

    const QString value = QStringLiteral("8,120,汇总");
    try {
        WriteIniValue(name, QStringLiteral("明细"), QStringLiteral("f_Csmc"), value, folder);
    } catch (const Error&) {
        return 0;
    }
    if (ReadIniValue(name, QStringLiteral("明细"), QStringLiteral("f_Csmc"), QString(), folder) !=
        value)
        std::abort();
    const QByteArray once = readAll(folder + name);
    WriteIniValue(name, QStringLiteral("明细"), QStringLiteral("f_Csmc"), value, folder);
    if (readAll(folder + name) != once)
        std::abort();
    return 0;
}
