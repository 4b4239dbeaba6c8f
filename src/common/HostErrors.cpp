/*
 * Builds the text shown for a failed host call: an optional heading, then each error on its own
 * CRLF-ended line, or a fixed unknown-error line when the value is not a list of text-like values.
 * The final line end is chopped, and with an owner the text is also shown, through ExplainError,
 * in an error box.
 */
#include "common/HostErrors.h"

#include "common/ErrorExplanation.h"
#include "ui/modal/MessageBox.h"

#include <QStringList>

namespace kestrane {

namespace {
const QString kLineBreak = QStringLiteral("\r\n");

// Only these types count as text; any other element, such as a nested list, makes the list count
// as not joined.
bool isTextLike(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QChar:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}
} // namespace

QString ShowHostErrors(QWidget* owner, const QVariant& errors, const QString& heading) {
    QString text = heading.isEmpty() ? QString() : heading + kLineBreak;
    bool joined = false;
    if (errors.typeId() == QMetaType::QStringList) {
        for (const QString& e : errors.toStringList())
            text += e + kLineBreak;
        joined = true;
    } else if (errors.typeId() == QMetaType::QVariantList) {
        joined = true;
        for (const QVariant& e : errors.toList()) {
            if (!isTextLike(e)) {
                joined = false;
                break;
            }
            text += e.toString() + kLineBreak;
        }
    }
    // Also reached when a non-text element cut the list short, so lines added before that element
    // stay above this one.
    if (!joined)
        text += QStringLiteral("未知错误！") + kLineBreak;
    // Removes the last "\r\n"; an empty list with no heading gives empty text.
    text.chop(2);
    if (owner)
        ui::MessageBox(owner, ExplainError(text), ui::kCaptionError, ui::MbOk | ui::MbIconError);
    return text;
}

} // namespace kestrane
