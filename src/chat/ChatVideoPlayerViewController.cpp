#include "chat/ChatVideoPlayerViewController.h"

#include "platform/kit/Label.h"
#include "platform/kit/MediaDevices.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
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
    auto* close = new QPushButton(QStringLiteral("完成"), this);
    close->setObjectName(QStringLiteral("videoDoneButton"));
    close->setFixedSize(60, 36);
    close->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; font-size: 15px; }"));
    connect(close, &QPushButton::clicked, this, &ChatVideoPlayerViewController::done);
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
