#pragma once
// The engine's side of OnManualBuild: the handler's steps carried out by the page former of
// the design page being formed.
#include "report/model/TRMManualBuild.h"

namespace kestrane::report {

class TRMPageFormer;
class TRMDesignPageLayout;

class TRMManualBuilder : public TRMManualBuild {
public:
    TRMManualBuilder(TRMPageFormer& former, TRMDesignPageLayout& layout)
        : m_former(former), m_layout(layout) {}

    TRMPage& Page() override;
    void ShowBand(TRMBandView* band) override;
    void NewPage() override;
    void NewColumn(TRMBandView* band) override;
    void FinishPage() override;

private:
    TRMPageFormer& m_former;
    TRMDesignPageLayout& m_layout;
};

} // namespace kestrane::report
