// The grid's dialogs: the column chooser, and the condition dialog in its query and filter
// modes.
#include "common/Error.h"
#include "common/ErrorExplanation.h"
#include "conditions/ExpressionComposer.h"
#include "conditions/TFrmQuerySet.h"
#include "data/DistinctTexts.h"
#include "data/FilterExpression.h"
#include "grid/TAdvDBGridEh.h"
#include "grid/TFrmChooseDBFields.h"
#include "ui/modal/MessageBox.h"
#include "ui/modal/ModalRunner.h"

namespace kestrane::grid {

using conditions::TFrmQuerySet;

void TAdvDBGridEh::ChooseColumns() {
    TFrmChooseDBFields chooser(this, this);
    ui::execDialog(chooser);
}

bool TAdvDBGridEh::QueryConditionDialog(QString& condition, const QString& title,
                                        const QString& aliasList, const QString& helpText,
                                        const QString& fieldMapText) {
    condition.clear();
    std::unique_ptr<TFrmQuerySet> dialog = TFrmQuerySet::CreateForQuery(
        this, title, aliasList, helpText, &QueryConditions, fieldMapText);
    dialog->setDataSet(m_dataset);
    if (ui::execDialog(*dialog) != QDialog::Accepted)
        return false;
    QueryConditions = dialog->Conditions();
    condition = dialog->SqlText();
    return true;
}

namespace {

// The rows a "部分不等于" condition excludes, as one exclusion of their values: the rows
// matching the pattern (for a list, any of its patterns and ranges) are found with it as a
// filter, and the distinct values they carry are excluded by name (a list of inequalities,
// one per value, in effect). Empty when no row matches.
QString excludedValues(Dataset& dataset, const QString& notLikeFilter, const QString& field) {
    dataset.setFiltered(false);
    dataset.setFilterText(notLikeFilter);
    dataset.setFiltered(true);
    const QStringList values = distinctFieldTexts(dataset, field);
    if (values.isEmpty())
        return QString();
    return QStringLiteral(" and (") + FilterExpression::notInText(field, values) + u')';
}

} // namespace

bool TAdvDBGridEh::FilterDialog(const QString& title, const QString& helpText, bool visibleOnly) {
    std::unique_ptr<TFrmQuerySet> dialog;
    try {
        dialog = TFrmQuerySet::CreateForFilter(this, title, QString(), helpText, &FilterConditions,
                                               visibleOnly);
        dialog->setDataSet(m_dataset);
        if (ui::execDialog(*dialog) != QDialog::Accepted)
            return false;
        FilterConditions = dialog->Conditions();
        if (!m_dataset)
            throw Error(QStringLiteral("没有可过滤的数据"));
        QString suffix;
        if (!dialog->NotLikeFilter().trimmed().isEmpty())
            suffix = excludedValues(*m_dataset, dialog->NotLikeFilter(), dialog->NotLikeField());
        m_dataset->setFiltered(false);
        m_dataset->setFilterText(dialog->SqlText() + suffix);
        m_dataset->setFiltered(true);
        return true;
    } catch (const std::exception& e) {
        ui::MessageBox(this, ExplainError(QString::fromUtf8(e.what())), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
        return false;
    }
}

} // namespace kestrane::grid
