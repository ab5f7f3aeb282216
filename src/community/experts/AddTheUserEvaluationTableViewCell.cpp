#include "community/experts/AddTheUserEvaluationTableViewCell.h"

#include "community/experts/ExpertText.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/ScoreBarView.h"
#include "ui/PersonNames.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QLabel>

AddTheUserEvaluationTableViewCell::AddTheUserEvaluationTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setSelectable(false);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_nameLabel = CommonHelp::createLabelWithFrame(QRectF(20, 5, 160, 20), QString(), Qt::black, AppFont::font(13),
                                                   contentView());
    m_nameLabel->setObjectName(QStringLiteral("reviewName"));
    m_star = ExpertText::starBar(5, QRectF(20, 25, 60, 12), contentView());
    m_star->setObjectName(QStringLiteral("reviewStar"));
    m_contentLabel = CommonHelp::createLabelWithFrame(QRectF(20, 40, 280, 25), QString(), Qt::black, AppFont::font(11),
                                                      contentView());
    m_contentLabel->setObjectName(QStringLiteral("reviewContent"));
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void AddTheUserEvaluationTableViewCell::setReview(const QVariantMap& review)
{
    m_nameLabel->setText(PersonNames::shownName(PersonNames::fromServerRow(review)));
    m_star->setScore(ExpertText::tenthsOf(review, "star_ratings"), true);
    m_contentLabel->setText(ServerValueReader::textFrom(review, "content"));
}
