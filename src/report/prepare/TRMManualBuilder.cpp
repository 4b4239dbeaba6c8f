/*
 * Carries out each manual-build step through the page former, finding a band view's info through
 * the layout. ShowBand ignores a band the layout does not know, and NewColumn turns such a band
 * into a new page.
 */
#include "report/prepare/TRMManualBuilder.h"

#include "report/prepare/TRMBandPrinter.h"
#include "report/prepare/TRMDesignPageLayout.h"
#include "report/prepare/TRMPageFormer.h"

namespace kestrane::report {

TRMPage& TRMManualBuilder::Page() {
    return m_layout.page;
}

void TRMManualBuilder::ShowBand(TRMBandView* band) {
    if (TRMBandInfo* info = m_layout.info(band))
        m_former.printer().print(*info);
}

void TRMManualBuilder::NewPage() {
    m_former.newPage(nullptr);
}

void TRMManualBuilder::NewColumn(TRMBandView* band) {
    if (TRMBandInfo* info = m_layout.info(band))
        m_former.newColumn(*info);
    else
        m_former.newPage(nullptr);
}

void TRMManualBuilder::FinishPage() {
    // The closing bands print first, so the summary is placed before this design page's page
    // footers.
    m_former.printClosing();
    m_former.endDesignPage();
}

} // namespace kestrane::report
