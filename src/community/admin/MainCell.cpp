#include "community/admin/MainCell.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QLabel>

namespace {

constexpr int kHeadSide = 40;

} // namespace

MainCell::MainCell(QWidget* parent) : TableViewCell(Style::Default, QStringLiteral("MainCell"), parent)
{
    textLabel()->hide();
    m_headerphoto = CommonHelp::createImageViewWithFrame(QRectF(), QString(), contentView());
    m_headerphoto->setObjectName(QStringLiteral("Headerphoto"));
    m_headerphoto->setCornerRadius(kHeadSide / 2.0);
    m_headerphoto->setMasksToBounds(true);
    m_headerphoto->setContentMode(ImageView::ContentMode::AspectFill);
    m_nameLabel = CommonHelp::createLabelWithFrame(QRectF(), QString(), Qt::black, AppFont::font(15), contentView());
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_imageLine = CommonHelp::createImageViewWithFrame(QRectF(), QString(), contentView());
    m_imageLine->setContentMode(ImageView::ContentMode::ScaleToFill);
    for (QWidget* part : {static_cast<QWidget*>(m_headerphoto), static_cast<QWidget*>(m_nameLabel),
                          static_cast<QWidget*>(m_imageLine)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MainCell::setTalk(Button* talk)
{
    if (m_talk && m_talk != talk)
        m_talk->deleteLater();
    m_talk = talk;
}

void MainCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    contentView()->setGeometry(rect());
    m_headerphoto->setGeometry(15, (height() - kHeadSide) / 2, kHeadSide, kHeadSide);
    m_nameLabel->setGeometry(15 + kHeadSide + 10, 0, 230 - (15 + kHeadSide + 10), height());
    m_imageLine->setGeometry(0, height() - 1, width(), 1);
}
