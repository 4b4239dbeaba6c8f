#pragma once
// Writes a rich document as RTF in code page 936, the form report streams keep rich text in.
// What the reader reads back from it is the same document.
#include "report/richtext/TRMRichDocument.h"

#include <QByteArray>

namespace kestrane::report {

class TRMRtfWriter {
public:
    static QByteArray write(const TRMRichDocument& document);
};

} // namespace kestrane::report
