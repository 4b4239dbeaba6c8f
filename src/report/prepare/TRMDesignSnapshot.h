#pragma once
// The design as it was before a preparation, put back afterwards so that preparing never
// changes it: the preparation aligns views, the report's handlers may change views freely,
// and printing state is left on them.
//
// The report, its pages and their views keep their identity: every writable property of each
// is saved and written back, also those a template does not keep (NewColumnAfter, a page's
// Visible). Should a handler have added or removed pages or views, the design is read back
// from the template stream saved with it instead.
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <vector>

namespace kestrane::report {

class TRMReportDesign;
class TRMObject;

class TRMDesignSnapshot {
public:
    explicit TRMDesignSnapshot(TRMReportDesign& report);
    void restore();

private:
    QList<const TRMObject*> objects() const;

    TRMReportDesign& m_report;
    QByteArray m_template;
    QList<const TRMObject*> m_objects;
    std::vector<QVariantList> m_values;
};

} // namespace kestrane::report
