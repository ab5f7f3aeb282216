#include "people/MyListTableViewCell.h"

#include "people/MyListRowContent.h"
#include "platform/kit/BadgeView.h"
#include "platform/kit/ImageDownloader.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QUrl>

namespace {
const QRect kNameFrame(60, 5, 200, 20);
const QRect kSignatureFrame(76, 25, 230, 20);
}

MyListTableViewCell::MyListTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    PageBackground::fill(this);
    QWidget* content = contentView();
    m_headPortraitImageView = CommonHelp::createImageViewWithFrame(QRectF(15, 8, 34, 34), QString(), content);
    m_headPortraitImageView->setObjectName(QStringLiteral("headPortraitImageView"));
    m_headPortraitImageView->setCornerRadius(17);
    m_headPortraitImageView->setMasksToBounds(true);
    m_userNameLabel = CommonHelp::createLabelWithFrame(kNameFrame, QString(), Qt::black, AppFont::font(14), content);
    m_userNameLabel->setObjectName(QStringLiteral("userNameLabel"));
    m_VIPImageView = CommonHelp::createImageViewWithFrame(QRectF(60, 28, 13, 13), QString(), content);
    m_VIPImageView->setObjectName(QStringLiteral("VIPImageView"));
    m_signatureLabel = CommonHelp::createLabelWithFrame(kSignatureFrame, QString(), QColor(153, 153, 153),
                                                        AppFont::font(10), content);
    m_signatureLabel->setObjectName(QStringLiteral("signatureLabel"));
    m_signatureLabel->setTextFormat(Qt::PlainText);
    m_messageView = new BadgeView(QColor(255, 102, 102), AppFont::font(13), content);
    m_messageView->setObjectName(QStringLiteral("messageView"));
    m_messageView->setGeometry(280, 13, 20, 20);
    m_messageView->label()->setObjectName(QStringLiteral("messageLabel"));
    m_messageView->setText(QStringLiteral("0"));
    m_messageView->hide();
    const QColor theme = ThemeColor::gloablTextColor();
    m_justMeView = CommonHelp::createImageViewWithFrame(QRectF(280, 14, 16, 16), QString(), content);
    m_justMeView->setObjectName(QStringLiteral("justMeView"));
    m_justMeView->setImage(
        ImageHelpers::imageWithLuminosityColor(ImageLibrary::imageNamed(QStringLiteral("my_analysis_used")), theme));
    m_justMeView->hide();
    CommonHelp::createViewWithFrame(QRectF(60, 49.5, 260, 0.5), QColor(223, 223, 223), content);
}

QLabel* MyListTableViewCell::messageLabel() const
{
    return m_messageView->label();
}

void MyListTableViewCell::show(const MyListRow& row)
{
    if (!row.avatarUrl.isEmpty()) {
        m_headImageName = row.placeholderImage;
        m_headPortraitImageView->setImageWithURL(QUrl(row.avatarUrl), ImageLibrary::imageNamed(row.placeholderImage),
                                                 ImageDownloader::Options(ImageDownloader::RetryFailed
                                                                          | ImageDownloader::RefreshCached));
    } else {
        m_headImageName = row.defaultImage;
        m_headPortraitImageView->setImageWithURL(QUrl());
        QImage image = ImageLibrary::imageNamed(row.defaultImage);
        if (row.tintDefaultImage)
            image = ImageHelpers::imageWithTintColor(image, ThemeColor::gloablTextColor());
        m_headPortraitImageView->setImage(image);
    }
    m_typeMarkName = row.typeMark;
    m_VIPImageView->setImage(row.typeMark.isEmpty() ? QImage() : ImageLibrary::imageNamed(row.typeMark));
    m_userNameLabel->setText(row.name);
    m_userNameLabel->setGeometry(row.nameFrame);
    m_signatureLabel->setText(row.signature);
    m_signatureLabel->setGeometry(row.signatureFrame);
    m_messageView->setVisible(!row.badge.isEmpty());
    m_messageView->setText(row.badge.isEmpty() ? QStringLiteral("0") : row.badge);
    m_justMeView->setVisible(row.showsMe);
}
