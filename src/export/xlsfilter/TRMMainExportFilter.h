#pragma once
// The base of the filters that rebuild a page from its objects: every object the export
// driver hands over becomes an export record (TRMEFDataRec) of the current page. Memos of the
// plain memo classes are text records; every other object, and a memo whose text is rotated,
// is a picture record holding the object drawn on a bitmap (or, without ExportImages, only
// the note that it had no picture). Bands and subreport placeholders make no record, and
// line objects none when the filter says so.
#include "export/xlsfilter/TRMEFDataRec.h"
#include "report/export/TRMExportFilter.h"

#include <vector>

namespace kestrane::report {

class TRMMemoView;

class TRMMainExportFilter : public TRMExportFilter {
    Q_OBJECT
public:
    explicit TRMMainExportFilter(QObject* parent = nullptr);

    // --- properties -----------------------------------------------------------------------
    // Draw non-text objects into their records.
    bool ExportImages = true;
    // Copy fill colour and frame lines into the records.
    bool ExportFrames = true;

    void OnBeginPage(int index, const TRMEMFPage& record) override;
    void OnExportObject(const TRMView& view, QPoint position) override;
    // The records come from the objects; the lines their texts draw are not needed.
    bool readsTextLines() const override { return false; }

    // The records of the current page, in the page's object order.
    const std::vector<TRMEFDataRec>& records() const { return m_records; }

    // The record an object makes; `drawn` renders a picture object (the view at the bitmap's
    // corner) and is called only when ExportImages is set.
    static TRMEFDataRec makeRecord(const TRMView& view, QPoint position, bool exportImages,
                                   bool exportFrames,
                                   const std::function<void(QImage&)>& drawn = {});

protected:
    // False for filters that leave line objects out.
    virtual bool exportsLines() const { return true; }

private:
    static void takeMemo(TRMEFDataRec& rec, const TRMMemoView& memo);
    static void takeFrames(TRMEFDataRec& rec, const TRMView& view);

    std::vector<TRMEFDataRec> m_records;
};

} // namespace kestrane::report
