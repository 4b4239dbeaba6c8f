#pragma once
// Rich text read and laid out once per distinct text: a header repeats on every page, and
// reading RTF and laying it out cost more than drawing it.
#include "report/richtext/TRMRichLayout.h"

#include <QByteArray>
#include <QHash>
#include <memory>

namespace kestrane::report {

class TRMRichTextCache {
public:
    // The layout of the rich text (RTF or plain text) at a width in design pixels.
    TRMRichLayout& layout(const QByteArray& richText, double width);

private:
    QHash<QByteArray, std::shared_ptr<TRMRichLayout>> m_layouts;
};

} // namespace kestrane::report
