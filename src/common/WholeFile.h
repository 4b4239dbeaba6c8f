#pragma once
// Finishing a file written through QSaveFile so that it takes the old file's place only when
// every byte reached the disk. QSaveFile alone renames the new file over the old one even when
// its last buffered bytes could not be written at commit (a disk found full only there), which
// puts an empty or cut file where the user's was. Here the buffer is flushed first, and a
// failure cancels the new file instead, leaving the old one as it was.
#include <QString>

class QSaveFile;

namespace kestrane {

// Commits `file`; false with the system's cause in `cause` when any byte could not be written
// or the file could not be put in place.
bool commitWholeFile(QSaveFile& file, QString* cause = nullptr);

} // namespace kestrane
