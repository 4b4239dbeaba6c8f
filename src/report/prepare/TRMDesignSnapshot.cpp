/*
 * Saves, at construction, a template stream of the whole design and the writable values of the
 * report, each page and each view, in that order. restore lists the objects again. If the list is
 * unchanged, it writes the values back object by object. Otherwise it reads the whole design back
 * from the saved template.
 */
#include "report/prepare/TRMDesignSnapshot.h"

#include "report/model/TRMPage.h"
#include "report/model/TRMReportDesign.h"
#include "report/model/TRMView.h"
#include "report/streams/TRMTemplateStream.h"

namespace kestrane::report {

TRMDesignSnapshot::TRMDesignSnapshot(TRMReportDesign& report)
    : m_report(report), m_template(TRMTemplateStream::write(report)), m_objects(objects()) {
    m_values.reserve(size_t(m_objects.size()));
    for (const TRMObject* o : m_objects)
        m_values.push_back(o->writableValues());
}

QList<const TRMObject*> TRMDesignSnapshot::objects() const {
    QList<const TRMObject*> list{&m_report};
    for (const TRMPage* page : m_report.pages()) {
        list.append(page);
        for (const TRMView* view : page->views())
            list.append(view);
    }
    return list;
}

void TRMDesignSnapshot::restore() {
    // The lists are compared pointer by pointer in order. A page or view that was added, removed
    // or moved therefore falls back to the template.
    if (objects() != m_objects) {
        TRMTemplateStream::read(m_report, m_template);
        return;
    }
    for (qsizetype i = 0; i < m_objects.size(); ++i)
        const_cast<TRMObject*>(m_objects[i])->setWritableValues(m_values[size_t(i)]);
}

} // namespace kestrane::report
