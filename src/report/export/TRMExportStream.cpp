/*
 * Wraps m_file in a QIODevice that keeps the cause of the first failure. After a failure, every
 * later write, flush or commit fails and m_file's writing is cancelled. create must succeed before
 * any write, and commit or discard ends the stream.
 */
#include "report/export/TRMExportStream.h"

#include "common/WholeFile.h"

namespace kestrane::report {

TRMExportStream::TRMExportStream(const QString& fileName) : m_file(fileName) {}

TRMExportStream::~TRMExportStream() = default;

bool TRMExportStream::create() {
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_failure = m_file.errorString();
        return false;
    }
    return open(QIODevice::WriteOnly);
}

qint64 TRMExportStream::writeData(const char* data, qint64 length) {
    if (!m_failure.isEmpty())
        return -1;
    // After a seek, this device's position can differ from the file's, so the file is moved to
    // match before it is written.
    if (m_file.pos() != pos() && !m_file.seek(pos())) {
        fail(m_file.errorString());
        return -1;
    }
    qint64 done = 0;
    while (done < length) {
        const qint64 written = m_file.write(data + done, length - done);
        // A short write loops for the rest. A result of zero or -1 counts as a failure.
        if (written <= 0) {
            fail(m_file.errorString());
            return -1;
        }
        done += written;
    }
    return length;
}

bool TRMExportStream::seek(qint64 position) {
    if (!QIODevice::seek(position))
        return false;
    // Moving writes out what the file still buffers: a full disk can show here first.
    if (!m_file.seek(position)) {
        fail(m_file.errorString());
        return false;
    }
    return true;
}

void TRMExportStream::fail(const QString& cause) {
    m_failure = cause;
    setErrorString(cause);
    m_file.cancelWriting();
}

bool TRMExportStream::flushBuffered() {
    if (!m_failure.isEmpty())
        return false;
    if (!m_file.flush()) {
        fail(m_file.errorString());
        return false;
    }
    return true;
}

bool TRMExportStream::commit() {
    close();
    if (!m_failure.isEmpty())
        return false;
    if (!commitWholeFile(m_file, &m_failure)) {
        // Keeps the helper's cause when it gave one, and otherwise falls back to the file's own
        // error string.
        if (m_failure.isEmpty())
            m_failure = m_file.errorString();
        return false;
    }
    return true;
}

void TRMExportStream::discard() {
    close();
    m_file.cancelWriting();
}

} // namespace kestrane::report
