#include "chat/PersonalMessagesCell.h"

#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/PersonNames.h"
#include "ui/ThemeColor.h"
#include "ui/ZazAzozuvTool.h"

#include <QFontMetrics>
#include <QLabel>

PersonalMessagesCell::PersonalMessagesCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_name = CommonHelp::createLabelWithFrame(QRectF(20, 0, 220, 30), QString(), ThemeColor::gloablTextColor(),
                                              AppFont::font(14), contentView());
    m_name->setObjectName(QStringLiteral("name"));
    m_time = CommonHelp::createLabelWithFrame(QRectF(240, 0, 60, 30), QString(), QColor(128, 128, 128), AppFont::font(14),
                                              contentView());
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_content = CommonHelp::createLabelWithFrame(QRectF(20, 30, 280, 30), QString(), Qt::black, AppFont::font(15),
                                                 contentView());
    m_content->setObjectName(QStringLiteral("content"));
}

void PersonalMessagesCell::setOneMessage(const QVariantMap& message)
{
    m_message = message;
    auto elided = [](QLabel* label, const QString& text) {
        label->setText(QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, label->width()));
    };
    elided(m_name, PersonNames::shownName(PersonNames::ofPrivateMessage(message)));
    m_time->setText(ZazAzozuvTool::getTimeWithCreatedAt(message.value(QStringLiteral("created_at")).toString()));
    elided(m_content, message.value(QStringLiteral("private_last")).toString());
}
