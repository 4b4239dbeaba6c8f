#include "report/model/TRMPackedStream.h"

#include "common/Error.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace kestrane::report {

namespace {

// The shared state: bytes held in memory, the file, its end and the streams alive in it.
struct Store {
    std::mutex lock;
    qint64 budget = TRMPackedStream::kDefaultMemoryBudget;
    qint64 inMemory = 0;
    int fd = -1;
    bool fileFailed = false; // once creating the file failed, it is not tried again
    qint64 end = 0;
    qint64 aliveInFile = 0;

    // Never destroyed: pages may be let go while the process's other statics are torn down.
    static Store& get() {
        static Store* store = new Store;
        return *store;
    }

    // An unnamed file in the temporary folder, or -1.
    static int openAnonymousFile() {
        const QByteArray dir = QFile::encodeName(QDir::tempPath());
        int fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
        // File systems without unnamed files: a private file whose name goes at once.
        QByteArray name = dir + "/kestrane-pages-XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0)
            ::unlink(name.constData());
        return fd;
    }

    bool writeAll(const char* data, qint64 size, qint64 at) {
        while (size > 0) {
            const ssize_t n = ::pwrite(fd, data, size_t(size), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= n;
            at += n;
        }
        return true;
    }

    // Appends the bytes to the file; their offset, or -1 when the file cannot take them.
    qint64 append(QByteArrayView bytes) {
        if (fd < 0 && !fileFailed) {
            fd = openAnonymousFile();
            fileFailed = fd < 0;
        }
        if (fd < 0)
            return -1;
        const qint64 at = end;
        if (!writeAll(bytes.constData(), bytes.size(), at))
            return -1; // a full disk: this stream and later ones stay in memory
        end += bytes.size();
        ++aliveInFile;
        return at;
    }

    void release(bool fromFile, qint64 size) {
        const std::lock_guard guard(lock);
        if (!fromFile) {
            inMemory -= size;
            return;
        }
        if (--aliveInFile == 0) {
            end = 0;
            if (::ftruncate(fd, 0) != 0) {
                // The space stays taken until the process ends; the file goes on working.
            }
        }
    }
};

} // namespace

std::shared_ptr<const TRMPackedStream> TRMPackedStream::keep(QByteArrayView packed) {
    std::shared_ptr<TRMPackedStream> stream(new TRMPackedStream);
    stream->m_size = packed.size();
    Store& store = Store::get();
    const std::lock_guard guard(store.lock);
    if (store.inMemory + packed.size() > store.budget)
        stream->m_offset = store.append(packed);
    if (stream->m_offset < 0) {
        stream->m_memory = packed.toByteArray();
        store.inMemory += packed.size();
    }
    return stream;
}

qint64 TRMPackedStream::setMemoryBudget(qint64 bytes) {
    Store& store = Store::get();
    const std::lock_guard guard(store.lock);
    return std::exchange(store.budget, bytes);
}

TRMPackedStream::~TRMPackedStream() {
    Store::get().release(!inMemory(), m_size);
}

QByteArray TRMPackedStream::bytes() const {
    if (inMemory())
        return m_memory;
    QByteArray out(m_size, Qt::Uninitialized);
    Store& store = Store::get();
    int fd;
    {
        const std::lock_guard guard(store.lock);
        fd = store.fd;
    }
    qsizetype done = 0;
    while (done < m_size) {
        const ssize_t n = ::pread(fd, out.data() + done, size_t(m_size - done), m_offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw Error(QStringLiteral("报表页临时文件无法读取。"));
        done += n;
    }
    return out;
}

} // namespace kestrane::report
