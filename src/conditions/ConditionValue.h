#pragma once
// How the value of a condition row is read: one value used whole, or a list of ranges
// "lo|hi" and plain values; and which values the condition dialog refuses for a field.
#include "data/FieldDef.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kestrane::conditions {

// The most characters a value may have: what the value edit of the dialog holds.
constexpr int kMaxValueLength = 32767;

// A value in simple form is used whole (commas included); one holding ";" or "|", and an empty
// one, is in grouped form.
bool isSimpleValue(const QString& value);

// The pieces of a value in grouped form, separated by "," or ";"; none for an empty value.
QStringList listPieces(const QString& value);

// A piece "lo|hi": lo is the part before the first "|", hi the part up to the next "|" or the
// end. False, with lo and hi untouched, for a plain piece without "|".
bool splitRange(const QString& piece, QString& lo, QString& hi);

// An optional sign, ASCII digits and at most one decimal point, with at least one digit: the
// only text that goes into an expression without quotes.
bool isPlainNumber(QStringView text);

// Why `value` cannot be a condition on `field`, in the words the dialog shows; empty when it
// can. An empty value is not refused here (adding asks for a value on its own).
QString valueRefusal(const FieldDef& field, const QString& value);

} // namespace kestrane::conditions
