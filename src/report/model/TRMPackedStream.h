#pragma once
// The packed view streams of prepared pages, for every report of the process together. The
// first part (kDefaultMemoryBudget bytes of packed streams alive at once) is held in memory;
// past it, further streams are written to one anonymous temporary file and read back when a
// page is unpacked, so a report of tens of thousands of pages does not hold them all in memory.
// The file lives in the temporary folder (TMPDIR), has no name from the start (nothing is left
// behind, nobody else can open it) and is emptied whenever no stream in it is alive. When it
// cannot be created or written, streams stay in memory: nothing is lost.
#include <QByteArray>
#include <QByteArrayView>
#include <memory>

namespace kestrane::report {

class TRMPackedStream {
public:
    static constexpr qint64 kDefaultMemoryBudget = qint64(64) << 20;

    // The bytes kept, in memory or in the file as the budget allows.
    static std::shared_ptr<const TRMPackedStream> keep(QByteArrayView packed);
    // Changes the budget for streams kept from now on; gives the previous one (for tests).
    static qint64 setMemoryBudget(qint64 bytes);

    TRMPackedStream(const TRMPackedStream&) = delete;
    TRMPackedStream& operator=(const TRMPackedStream&) = delete;
    ~TRMPackedStream();

    qsizetype size() const { return m_size; }
    bool inMemory() const { return m_offset < 0; }
    // The bytes as kept; throws kestrane::Error when the temporary file cannot be read.
    QByteArray bytes() const;

private:
    TRMPackedStream() = default;
    QByteArray m_memory;
    qint64 m_offset = -1; // where the bytes start in the file; -1 when held in memory
    qsizetype m_size = 0;
};

} // namespace kestrane::report
