#include "diet/submissions/FillInComponentCell.h"

#include "diet/rules/NutrientComponents.h"
#include "diet/submissions/SubmissionFormRows.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QLabel>

FillInComponentCell::FillInComponentCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectable(false);
    m_nameLabel = CommonHelp::createLabelWithFrame(QRectF(20, 0, 150, 35), QString(), Qt::black, AppFont::font(15),
                                                   contentView());
    m_valueField = new TextField(contentView());
    m_valueField->setObjectName(QStringLiteral("valueTextField"));
    m_valueField->setGeometry(180, 5, 80, 25);
    m_valueField->setFrame(true);
    m_valueField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_valueField->setFont(AppFont::font(14));
    m_valueField->setCursorColor(QColor(8, 152, 255));
    m_valueField->setClearButtonEnabled(true);
    m_valueField->setChangeVeto([this](int, int, const QString& typed) { return admitsKey(typed); });
    m_unitLabel = CommonHelp::createLabelWithFrame(QRectF(265, 0, 40, 35), QString(), Qt::black, AppFont::font(14),
                                                   contentView());
    connect(m_valueField, &QLineEdit::textEdited, this, [this](const QString& text) { emit valueEdited(m_row, text); });
    connect(m_valueField, &TextField::beganEditing, this, [this] { emit beganEditing(m_row); });
}

void FillInComponentCell::setOneNutrientComponent(const QVariantMap& record, int row)
{
    m_row = row;
    m_nameLabel->setText(record.value(QStringLiteral("name")).toString());
    m_valueField->setText(record.value(QStringLiteral("value")).toString());
    m_unitLabel->setText(record.value(QStringLiteral("unit")).toString());
}

bool FillInComponentCell::admitsKey(const QString& typed)
{
    // The decimal pad's keys only.
    for (const QChar c : typed) {
        if (!c.isDigit() && c != QLatin1Char('.'))
            return false;
    }
    const NutrientComponents::KeyVerdict verdict = NutrientComponents::judgeKey(m_valueField->text());
    if (verdict.newText) {
        m_valueField->setText(*verdict.newText);
        emit valueEdited(m_row, *verdict.newText);
    }
    return verdict.accepted;
}
