/*
 * Turns the workbook writer's device calls into throws of kestrane::Error with a readable cause.
 * Writing, seeking and starting writeback are separate helpers that share only the message helper
 * target.
 */
#include "export/xls/XlsDeviceWrite.h"

#include "common/Error.h"

#include <QFileDevice>

#if defined(__linux__)
#include <fcntl.h>
#endif

namespace kestrane::xls {

namespace {

// What is being written, for messages: the file by its name, else the workbook.
QString target(const QIODevice& device) {
    // A file device is named only when it has a non-empty name; any other device, or a file
    // without a name, is called the workbook.
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (file && !file->fileName().isEmpty())
        return QStringLiteral("文件 %1").arg(file->fileName());
    return QStringLiteral("工作簿");
}

} // namespace

void writeWhole(QIODevice& device, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = device.write(data, size);
        // A partial write moves data and size on and tries the rest; only a call that takes
        // nothing (0) or fails (-1) throws.
        if (written <= 0)
            throw Error(QStringLiteral("无法写入%1: %2").arg(target(device), device.errorString()));
        data += written;
        size -= written;
    }
}

void startWriteback(QIODevice& device, qint64 pos, qint64 size) {
#if defined(__linux__)
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    // A device that is not a file, or a file without an open descriptor, is left alone.
    if (file && file->handle() >= 0)
        sync_file_range(file->handle(), pos, size, SYNC_FILE_RANGE_WRITE); // advice only
#else
    Q_UNUSED(device);
    Q_UNUSED(pos);
    Q_UNUSED(size);
#endif
}

void seekTo(QIODevice& device, qint64 pos) {
    if (!device.seek(pos))
        throw Error(QStringLiteral("无法写入%1: 无法定位到第 %2 字节 (%3)")
                        .arg(target(device))
                        .arg(pos)
                        .arg(device.errorString()));
}

} // namespace kestrane::xls
