#pragma once

#include "community/TappableView.h"

#include <QVariantMap>

class ImageView;
class QLabel;

// An article of the community home as a bordered tile: its picture on the left, the title and
// the date beside it.
class ArticleTitleView : public TappableView
{
    Q_OBJECT
public:
    explicit ArticleTitleView(const QRectF& frame, QWidget* parent = nullptr);

    const QVariantMap& oneArticle() const { return m_oneArticle; }
    void setOneArticle(const QVariantMap& article);
    ImageView* articleImageView() const { return m_articleImageView; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantMap m_oneArticle;
    ImageView* m_articleImageView;
    QLabel* m_articleTitleLabel;
    QLabel* m_articleTimeLabel;
};
