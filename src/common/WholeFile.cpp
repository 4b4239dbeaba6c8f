/*
 * Flushes a QSaveFile before committing it. On any write error it cancels the file, so that commit
 * discards the new one, and it reports the cause through the optional pointer.
 */
#include "common/WholeFile.h"

#include <QSaveFile>

namespace kestrane {

bool commitWholeFile(QSaveFile& file, QString* cause) {
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        if (cause)
            *cause = file.errorString();
        file.cancelWriting();
        file.commit(); // cancelled: only drops the new file
        return false;
    }
    if (file.commit())
        return true;
    if (cause)
        *cause = file.errorString();
    return false;
}

} // namespace kestrane
