#pragma once
// The user's log of failures the screen did not show in an error box: one line per failure
// with the time, the operator, the command and the text, in "kestrane.log" of the user's
// private log folder.
#include <QString>

namespace kestrane {

// The log file's full name; throws kestrane::Error when the folder cannot be made private.
QString errorLogPath();

// Appends one line. Answers false when the log cannot be written (the failure is then known
// only where it was shown).
bool AppendErrorLog(const QString& operatorCode, const QString& command, const QString& text);

} // namespace kestrane
