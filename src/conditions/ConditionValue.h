#pragma once
// How the value of a condition row is read: one value used whole, or a list of ranges
// "lo|hi" and plain values; and which values the condition dialog refuses for a field and an
// operator.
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

// A list: a value in grouped form with two or more pieces, whose pieces are alternatives. A
// lone range "lo|hi" is no list.
bool isListValue(const QString& value);

// Whether the operator at `op` (a position in the operator table) takes a list: the equality
// and pattern operators do, the orderings do not.
bool takesList(int op);

// Why `value` cannot be a condition on `field` under the operator word `op`, in the words the
// dialog shows; empty when it can. An empty value is not refused here (adding asks for a
// value on its own).
QString valueRefusal(const FieldDef& field, const QString& op, const QString& value);

} // namespace kestrane::conditions
