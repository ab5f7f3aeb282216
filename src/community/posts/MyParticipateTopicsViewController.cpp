#include "community/posts/MyParticipateTopicsViewController.h"

MyParticipateTopicsViewController::MyParticipateTopicsViewController(QWidget* parent) : PostListScreen(parent)
{
    setObjectName(QStringLiteral("MyParticipateTopicsViewController"));
}

PostListKind MyParticipateTopicsViewController::listKind() const
{
    return PostListKind::participated(m_listCategory, m_userId);
}
