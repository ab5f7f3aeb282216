#include "community/details/PostsDetailsLikeCell.h"

#include "community/details/PostsDetailsLikeListView.h"
#include "community/rules/ServerValueReader.h"
#include "community/rules/User.h"
#include "platform/kit/ImageView.h"
#include "ui/ImageLibrary.h"

#include <QVariantMap>

PostsDetailsLikeCell::PostsDetailsLikeCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("PostsDetailsLikeCell"), parent)
{
    setObjectName(QStringLiteral("PostsDetailsLikeCell"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(245, 245, 245));
    setPalette(palette);
    m_likeSign = new ImageView(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_likeSign.png")), contentView());
    m_likeSign->setObjectName(QStringLiteral("likeSign"));
    m_listView = new PostsDetailsLikeListView(contentView());
    m_listView->nameTapped = [this](int index) { clickOneLikePerson(index); };
    m_listView->expandTapped = [this] {
        if (expandTapped)
            expandTapped();
    };
}

void PostsDetailsLikeCell::setPostsDetailsLikeFrame(const PostsDetailsLikeFrame& frame)
{
    m_frame = frame;
    m_likeSign->setVisible(!frame.likeList().isEmpty());
    m_likeSign->setGeometry(frame.likeSignFrame().toRect());
    m_listView->setGeometry(frame.likeListFrame().toRect());
    m_listView->setNames(frame.names());
}

void PostsDetailsLikeCell::clickOneLikePerson(int index)
{
    // The index comes from the shown names, which never outnumber the list.
    if (index < 0 || index >= m_frame.likeList().size() || !personTapped)
        return;
    const QVariantMap like = m_frame.likeList().at(index).toMap();
    User user;
    user.setUserId(like.value(QStringLiteral("user_id")).toString());
    user.setRoleType(ServerValueReader::intFrom(like, "role_type"));
    personTapped(user);
}
