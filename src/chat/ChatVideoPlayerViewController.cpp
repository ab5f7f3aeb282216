#include "chat/ChatVideoPlayerViewController.h"

#include "platform/kit/Button.h"
#include "platform/kit/Label.h"
#include "platform/kit/MediaDevices.h"
#include "platform/kit/StyleTokens.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

ChatVideoPlayerViewController::ChatVideoPlayerViewController(const QString& path, QWidget* parent)
    : ViewController(parent), m_path(path)
{
    setObjectName(QStringLiteral("chatVideoPlayer"));
}

void ChatVideoPlayerViewController::viewDidLoad()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 0);
    auto* close = new Button(this);
    close->setObjectName(QStringLiteral("videoDoneButton"));
    close->setFixedSize(60, 36);
    close->setTitle(QStringLiteral("完成"));
    close->setTitleColor(Qt::white);
    close->setTitleFont(StyleTokens::font(15));
    connect(close, &Button::clicked, this, &ChatVideoPlayerViewController::done);
    layout->addWidget(close, 0, Qt::AlignLeft);

    QString reason;
    QPointer<ChatVideoPlayerViewController> self(this);
    MediaDevices* devices = MediaDevices::load(&reason);
    QWidget* player = devices ? devices->createVideoPlayer(m_path, this, [self] {
        if (self)
            self->done();
    })
                              : nullptr;
    if (!player) {
        auto* label = new Label(QStringLiteral("视频无法播放"), this);
        label->setObjectName(QStringLiteral("videoUnplayable"));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
        player = label;
    }
    layout->addWidget(player, 1);
}

void ChatVideoPlayerViewController::done()
{
    dismissViewController(true);
}
