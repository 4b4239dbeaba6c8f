#pragma once
// Handing the workbook's bytes to its device. A file on a disk that fills up takes what still
// fits and reports nothing; the rest is offered again, so that the refusal arrives with the
// system's own cause ("No space left on device", "File too large"). Failures throw
// kestrane::Error naming the file (when the device is one) and that cause.
#include <QIODevice>

namespace kestrane::xls {

// Writes all `size` bytes or throws.
void writeWhole(QIODevice& device, const char* data, qint64 size);
// Asks the system to start writing `size` bytes at `pos` of a file to its disk now, so that
// the disk works while the rest is prepared and the final sync has less left to wait for.
// Nothing happens for other devices or where the system offers no such request.
void startWriteback(QIODevice& device, qint64 pos, qint64 size);
// Moves the device to `pos` or throws.
void seekTo(QIODevice& device, qint64 pos);

} // namespace kestrane::xls
