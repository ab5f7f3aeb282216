#include "community/posts/PostsLikeCell.h"

#include "community/rules/PostsLayoutText.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QLabel>

namespace {

const QColor kLineGrey(245, 245, 245);

} // namespace

PostsLikeCell::PostsLikeCell(QWidget* parent) : QWidget(parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kLineGrey);
    setPalette(palette);
    setAutoFillBackground(true);
    m_sign = CommonHelp::createImageViewWithFrame(QRectF(10, 7.5, 15, 15), QStringLiteral("zazAzozuv_common_likeSign.png"),
                                                  this);
    m_sign->setObjectName(QStringLiteral("likeSign"));
    m_label = CommonHelp::createLabelWithFrame(QRectF(35, 0, 250, 30), QString(), Qt::black, AppFont::font(11), this);
    m_label->setObjectName(QStringLiteral("likeLabel"));
}

QString PostsLikeCell::likersText(const QVariantList& likeList, int likeCount)
{
    QStringList names;
    for (const QVariant& liker : likeList) {
        const QVariantMap dic = liker.toMap();
        names << PostsLayoutText::current().displayName(dic.value(QStringLiteral("user_id")),
                                                        dic.value(QStringLiteral("account_name")).toString());
    }
    return names.join(QChar(0xFF0C)) + QStringLiteral("等%1人觉得很赞").arg(likeCount);
}

void PostsLikeCell::setLikeList(const QVariantList& likeList)
{
    m_likeList = likeList;
    const bool anyone = !likeList.isEmpty();
    m_sign->setVisible(anyone);
    m_label->setVisible(anyone);
    if (!anyone)
        return;
    // One line: the start of the names and the count at the end stay in view.
    const QString text = likersText(likeList, m_likeCount);
    m_label->setText(m_label->fontMetrics().elidedText(text, Qt::ElideMiddle, m_label->width()));
}
