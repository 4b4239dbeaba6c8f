#pragma once
// The paper a clerk chose in the preview's page set-up, remembered for the next print of the
// same view in the same mode: one key per mode in the view's section of the user's INI file
// ("PlainPaper", "TemplatePaper"). The value reads
//   paper code, width, height, orientation, left, top, right, bottom margin
// with lengths in millimetres (the paper as it lies) and the orientation 0 for portrait, 1
// for landscape, for example "8,297,420,0,30,10,10,10". Without the key, or with a value that
// is not of that form, a print uses the paper it always had.
#include "report/model/TRMPagePaper.h"

#include <QString>
#include <optional>

namespace kestrane::query {

enum class PrintMode { Plain, Template };

QString printPaperKey(PrintMode mode);
QString printPaperText(const report::TRMPagePaper& paper);
std::optional<report::TRMPagePaper> parsePrintPaper(const QString& text);

std::optional<report::TRMPagePaper> ReadPrintPaper(const QString& section, PrintMode mode);
// Throws kestrane::Error when the file cannot be written.
void WritePrintPaper(const QString& section, PrintMode mode, const report::TRMPagePaper& paper);

} // namespace kestrane::query
