#include "community/posts/MyPublishedTopicsViewController.h"

#include "platform/kit/AlertView.h"

#include <QPointer>

MyPublishedTopicsViewController::MyPublishedTopicsViewController(QWidget* parent) : PostListScreen(parent)
{
    setObjectName(QStringLiteral("MyPublishedTopicsViewController"));
}

PostListKind MyPublishedTopicsViewController::listKind() const
{
    return PostListKind::published(m_listCategory, m_userId);
}

void MyPublishedTopicsViewController::del(const Row& frame)
{
    if (!frame || !list())
        return;
    setCurrentClickRow(list()->indexOf(frame.get()));
    // The topic, not the row: rows may change before the answer.
    const QString topicId = frame->posts()->topicId();
    QPointer<MyPublishedTopicsViewController> self(this);
    auto* alert = new AlertView(QStringLiteral("是否删除帖子？"), QString(), QStringLiteral("取消"),
                                {QStringLiteral("删除")}, [self, topicId](int index) {
                                    if (self && index == 1 && self->list())
                                        self->list()->deleteTopic(topicId);
                                });
    alert->setObjectName(QStringLiteral("deleteTopicAlert"));
    alert->show();
}
