#include "chat/SystemMessagesCell.h"

#include "platform/kit/Label.h"
#include "ui/AppFont.h"
#include "ui/ThemeColor.h"
#include "ui/ZazAzozuvTool.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

namespace {

QLabel* rowLabel(QWidget* parent, const QString& name, int pixels, const QColor& colour)
{
    auto* label = new Label(parent);
    label->setObjectName(name);
    QFont font = AppFont::font(pixels);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

SystemMessagesCell::SystemMessagesCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_name = rowLabel(contentView(), QStringLiteral("name"), 13, ThemeColor::gloablTextColor());
    m_name->installEventFilter(this);
    m_content = rowLabel(contentView(), QStringLiteral("content"), 13, QColor(51, 51, 51));
    m_readed = new QWidget(contentView());
    m_readed->setObjectName(QStringLiteral("readed"));
    m_readed->setGeometry(10, 0, 10, 10);
    m_readed->setStyleSheet(QStringLiteral("background: red; border-radius: 5px;"));
    m_time = rowLabel(contentView(), QStringLiteral("time"), 11, QColor(102, 102, 102));
    m_time->setGeometry(30, 30, 290, 30);
}

void SystemMessagesCell::setOneMessage(const QVariantMap& message)
{
    // A person (not a circle, whose id is of another kind) shows as the account holder named him.
    QString name = message.value(QStringLiteral("notice_from_name")).toString();
    if (message.value(QStringLiteral("role_type")).toInt() != 2)
        name = ZazAzozuvTool::getRemarkWithUserId(message.value(QStringLiteral("notice_from_id")), name);
    m_name->setText(name);
    // Measured in the wider face the row reserves for names.
    const int nameWidth = qMin(150, QFontMetrics(AppFont::font(15)).horizontalAdvance(name) + 2);
    m_name->setGeometry(30, 5, nameWidth, 30);
    m_readed->move(10, 5 + (30 - m_readed->height()) / 2);
    m_time->setText(ZazAzozuvTool::getTimeWithCreatedAt(message.value(QStringLiteral("created_at")).toString()));
    const int contentX = 30 + nameWidth + 10;
    m_content->setGeometry(contentX, 5, 320 - contentX - 5, 30);
    m_content->setText(QFontMetrics(m_content->font())
                           .elidedText(message.value(QStringLiteral("content")).toString(), Qt::ElideRight, m_content->width()));
    m_readed->setVisible(message.contains(QStringLiteral("view_flag")));
}

bool SystemMessagesCell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name) {
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            emit nameTapped();
            return true;
        }
    }
    return TableViewCell::eventFilter(watched, event);
}
