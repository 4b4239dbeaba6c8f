#pragma once
// The component that lets the grid report print the product's grid: while one exists, the
// converter TRMPrintEHGrid is registered for TAdvDBGridEh (and whatever derives from it).
#include <QObject>

namespace kestrane::gridprint {

class TRMPrintEHAddIn : public QObject {
    Q_OBJECT
public:
    explicit TRMPrintEHAddIn(QObject* parent = nullptr);
    ~TRMPrintEHAddIn() override;

private:
    static int s_instances;
};

} // namespace kestrane::gridprint
