// Feeds arbitrary bytes to the template reader and prepares whatever design it loads over a
// small fixed dataset: preparation must end, never crash or hang, on any design. A design
// may legitimately ask for much work (a band over a count of a million records): the run is
// cancelled after 200 pages or 20 000 bands and records, as a user would cancel it.
#include "common/Error.h"
#include "data/MemTable.h"
#include "report/TRMReport.h"
#include "report/model/TRMDBDataSet.h"
#include "report/prepare/TRMPreparer.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

using namespace kestrane;
using namespace kestrane::report;

namespace {

constexpr int kMaxPages = 200;
constexpr int kMaxBands = 20000;

ui::ScriptedModalRunner* runner = nullptr;
QObject* form = nullptr;

// The query form's print dataset with the fields of every query view and five rows, so that
// the stock templates (the seeds) prepare in full.
void makeForm() {
    form = new QObject;
    form->setObjectName(QStringLiteral("FrmKestrane"));
    auto* cdsPrint = new MemTable(form);
    cdsPrint->setObjectName(QStringLiteral("cdsPrint"));
    const QStringList texts{"f_Hsdwh", "f_Hsdwmc", "f_Bmbm",  "f_Bmmc", "f_gjlx", "f_Rzrq",
                            "f_Djh",   "f_Gysbm",  "f_Csmc",  "f_Spbm", "f_Spmc", "f_Fptjdh",
                            "f_Gdrq",  "f_Gdrbm",  "f_Gdrmc", "f_Bz"};
    const QStringList amounts{"f_Gjje", "f_Ygsl", "f_Ygws", "f_Ygje", "f_Fpje"};
    QList<FieldDef> defs;
    for (const QString& f : texts)
        defs.append(FieldDef{f, QString(), FieldType::String, 40});
    for (const QString& f : amounts)
        defs.append(FieldDef{f, QString(), FieldType::Float});
    defs.append(FieldDef{QStringLiteral("f_Dnxh"), QString(), FieldType::Integer});
    cdsPrint->setFieldDefs(defs);
    cdsPrint->createDataSet();
    for (int row = 0; row < 5; ++row) {
        QVariantList values;
        for (const QString& f : texts)
            values.append(QString(f + (row < 3 ? QStringLiteral("甲") : QStringLiteral("乙"))));
        for (int i = 0; i < amounts.size(); ++i)
            values.append(12.5 * (row + 1) + i);
        values.append(row + 1);
        cdsPrint->appendRecord(values);
    }
    auto* adapter = new TRMDBDataSet(form);
    adapter->setObjectName(QStringLiteral("RMDBDataSet1"));
    adapter->setDataSet(cdsPrint);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    static ui::ScriptedModalRunner scripted;
    runner = &scripted;
    ui::setModalRunner(runner);
    makeForm();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runner->clear();
    TRMReport report(form);
    if (!report.ReadTemplate(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        return 0;
    TRMPrepareHooks hooks;
    hooks.pageStarted = [](int pageNo, bool) { return pageNo <= kMaxPages; };
    int bands = 0;
    hooks.keepGoing = [&bands] { return ++bands <= kMaxBands; };
    try {
        TRMPreparer::prepare(report, hooks);
    } catch (const Error&) {
        // A design may name a dataset adapter that cannot open: reported, not a crash.
    }
    return 0;
}
