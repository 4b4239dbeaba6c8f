#pragma once
// The searchable form of the PDF export: every page drawn by the page renderer through Qt's
// PDF writer, so its texts are real text in embedded fonts (found and copied by any reader)
// and its frames, lines and shapes are vector paths; pictures stay pictures. Each page keeps
// its own paper size.
#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QSizeF>
#include <functional>
#include <memory>

class QIODevice;

namespace kestrane::exporting {

class TRMSearchablePdf {
public:
    // Writes to `device`, which must stay open while the document is written.
    TRMSearchablePdf(QIODevice& device, const QString& title);
    ~TRMSearchablePdf();

    // Adds a page of `paperMm` and lets `draw` paint it at 96 pixels per inch with the
    // paper's corner at the origin.
    void addPage(QSizeF paperMm, const std::function<void(QPainter&)>& draw);
    // Finishes the file; throws kestrane::Error when the writer could not.
    void end();

    static constexpr int kResolution = 96;

private:
    // Passes the writer's bytes on to the export's file while that exists: an export that
    // failed part-way drops its file, and the painter's last words go nowhere.
    class Forward : public QIODevice {
    public:
        explicit Forward(QIODevice& target) : m_target(&target) { open(WriteOnly); }
        bool isSequential() const override { return true; }

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 length) override {
            return m_target ? m_target->write(data, length) : length;
        }

    private:
        QPointer<QIODevice> m_target;
    };

    Forward m_forward;
    QPdfWriter m_writer;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace kestrane::exporting
