#pragma once
// An export's output file as its filter writes it. The bytes go to a file beside the final
// name, which takes its place only when everything was written. Every write reaches the file
// whole or marks the file failed with the system's reason (a full disk stops a large write
// part-way without the file itself reporting an error), so a cut file is never put in place.
#include <QIODevice>
#include <QSaveFile>

namespace kestrane::report {

class TRMExportStream : public QIODevice {
    Q_OBJECT
public:
    explicit TRMExportStream(const QString& fileName);
    ~TRMExportStream() override;

    // Creates the file beside the final name; false with failure() when it cannot.
    bool create();
    QString fileName() const { return m_file.fileName(); }
    // Writes out what is still buffered; false with failure() when anything could not be
    // written.
    bool flushBuffered();
    // Puts the file in place; false with failure() when anything could not be written.
    bool commit();
    // Drops what was written; the final name is left as it was.
    void discard();
    QString failure() const { return m_failure; }

    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;
    qint64 size() const override { return m_file.size(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    void fail(const QString& cause);

    QSaveFile m_file;
    QString m_failure;
};

} // namespace kestrane::report
