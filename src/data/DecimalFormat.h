#pragma once
// Numbers as the user reads them: one formatter for every place that prints a number under a
// display format - the grid's cells and footers and the report's display formats and
// functions - so that a value prints the same on the screen and on paper.
//
// Rounding works on the decimal form of the value with 15 significant digits, half away from
// zero: 1.005 and 2.675 with two decimals print "1.01" and "2.68" (their binary values lie
// just below the half), and -0.004 prints "0.00" without a sign.
//
// Patterns ("the format string as a float format"):
//   - up to three sections separated by ";": positive (and, alone, every value); negative;
//     zero. An empty negative or zero section falls back to the first. With one section a
//     negative value gets a leading "-"; a negative section gives the sign itself, so
//     "#,##0.00;(#,##0.00)" prints -1234.5 as "(1,234.50)";
//   - "0" prints a digit or 0, "#" a digit or nothing; the first "." places the decimal
//     separator; a "," left of it groups thousands with ","; "E+", "E-", "e+", "e-" followed
//     by up to four "0" give scientific notation ("E+" always signs the exponent, "E-" only
//     when negative); quoted text and every other character print as they stand. Integer
//     digits beyond the placeholders still print;
//   - an empty pattern, an infinity or NaN print the general form.
//
// The digits of values from 1 to 1e15 (prices, quantities, amounts) are found with integer
// arithmetic and patterns are analysed once, as numbers are formatted for every row.
#include <QChar>
#include <QString>

namespace kestrane {

class DecimalFormat {
public:
    // `value` under a pattern such as "####0.00"; `separator` is what "." prints.
    static QString format(const QString& pattern, double value, QChar separator = u'.');
    // The same text appended to `out`, for callers that build a line of many values.
    static void append(QString& out, const QString& pattern, double value, QChar separator = u'.');
    // Fixed notation with exactly `decimals` places (0 to 18) and at least one integer digit,
    // with thousands grouped when `grouping`; the scientific general form beyond 15 integer
    // digits.
    static QString fixed(double value, int decimals, bool grouping, QChar separator = u'.');
    // The shortest general form with at most 15 significant digits: "1234.5", "0.1", "1E20",
    // "1.5E-6"; "NAN", "INF", "-INF".
    static QString general(double value, QChar separator = u'.');
    // The number `value` reads as under `pattern`, as the nearest double: rounded as the text
    // is (to the decimals of the section that prints it, to the digits of a scientific form,
    // to 15 significant digits under the general form of an empty pattern). What a clerk
    // types from the screen compares equal to it: 0.1 + 0.2 reads as 0.3. Infinities and NaN
    // come back as they are.
    static double shownValue(const QString& pattern, double value);
};

} // namespace kestrane
