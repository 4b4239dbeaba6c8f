#include "export/xls/XlsDeviceWrite.h"

#include "common/Error.h"

#include <QFileDevice>

namespace kestrane::xls {

namespace {

// What is being written, for messages: the file by its name, else the workbook.
QString target(const QIODevice& device) {
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (file && !file->fileName().isEmpty())
        return QStringLiteral("文件 %1").arg(file->fileName());
    return QStringLiteral("工作簿");
}

} // namespace

void writeWhole(QIODevice& device, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = device.write(data, size);
        if (written <= 0)
            throw Error(QStringLiteral("无法写入%1: %2").arg(target(device), device.errorString()));
        data += written;
        size -= written;
    }
}

void seekTo(QIODevice& device, qint64 pos) {
    if (!device.seek(pos))
        throw Error(QStringLiteral("无法写入%1: 无法定位到第 %2 字节 (%3)")
                        .arg(target(device))
                        .arg(pos)
                        .arg(device.errorString()));
}

} // namespace kestrane::xls
