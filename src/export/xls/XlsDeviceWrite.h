#pragma once
// Handing the workbook's bytes to its device. A file on a disk that fills up takes what still
// fits and reports nothing; the rest is offered again, so that the refusal arrives with the
// system's own cause ("No space left on device", "File too large"). Failures throw
// kestrane::Error naming the file (when the device is one) and that cause.
#include <QIODevice>

namespace kestrane::xls {

// Writes all `size` bytes or throws.
void writeWhole(QIODevice& device, const char* data, qint64 size);
// Moves the device to `pos` or throws.
void seekTo(QIODevice& device, qint64 pos);

} // namespace kestrane::xls
