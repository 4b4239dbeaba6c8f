#pragma once
// The page set-up's sample: the paper in proportion, its margins dotted, columns shaded.
#include <QWidget>

namespace kestrane::report {

struct TRMPageSettings;

class TRMPageSample : public QWidget {
    Q_OBJECT
public:
    explicit TRMPageSample(QWidget* parent = nullptr);
    void showSettings(const TRMPageSettings& settings);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF m_paper{210000, 297000};
    QRectF m_margins; // left, top, right, bottom as a rect's fields
    int m_columns = 1;
};

} // namespace kestrane::report
