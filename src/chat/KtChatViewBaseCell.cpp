#include "chat/KtChatViewBaseCell.h"

#include "chat/ChatEventResponder.h"
#include "chat/rules/ChatCellIdentifier.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ImageLibrary.h"
#include "ui/PersonNames.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// Taps on the head image; the view itself takes no clicks of its own.
class HeadTapFilter : public QObject
{
public:
    HeadTapFilter(QObject* parent, std::function<void()> tapped) : QObject(parent), m_tapped(std::move(tapped)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            m_tapped();
            return true;
        }
        return event->type() == QEvent::MouseButtonPress;
    }

private:
    std::function<void()> m_tapped;
};

} // namespace

KtChatViewBaseCell::KtChatViewBaseCell(const ChatRow& model, const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setSelectable(false);
    m_headImageView = new ImageView(contentView());
    m_headImageView->setObjectName(QStringLiteral("headImageView"));
    m_headImageView->setGeometry(headSide, headTop, headSize, headSize);
    m_headImageView->installEventFilter(new HeadTapFilter(m_headImageView, [this] { headImagePressed(); }));
    m_nameLabel = new Label(contentView());
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    QFont font = m_nameLabel->font();
    font.setPixelSize(12);
    m_nameLabel->setFont(font);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    QPalette palette = m_nameLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::gray);
    m_nameLabel->setPalette(palette);
    m_nameLabel->hide();
    setupSubviewsForMessageModel(model);
}

QString KtChatViewBaseCell::cellIdentifierForMessageModel(const ChatRow& model)
{
    return ChatCellIdentifier::forMessage(model.isSender, model.kind());
}

int KtChatViewBaseCell::heightForMessageModel(const ChatRow&)
{
    return headTop + headSize;
}

void KtChatViewBaseCell::setupSubviewsForMessageModel(const ChatRow& model)
{
    m_headImageView->move(model.isSender ? width() - headSize - headSide : headSide, headTop);
}

void KtChatViewBaseCell::setMessageModel(const ChatRow& model)
{
    m_model = model;
    m_nameLabel->setVisible(model.message.isGroup);

    // Read on every configuration: the owner may have changed his avatar meanwhile.
    const QString avatar = DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("avatar")).toString();
    m_headImageUrl = avatar;
    if (avatar.endsWith(QLatin1String("png")) || avatar.endsWith(QLatin1String("jpg"))) {
        m_placeholderName = QStringLiteral("common_load_Default.png");
    } else {
        const int gender = QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("gender")).toInt();
        m_placeholderName = gender == 1 ? QStringLiteral("common_headPortrait_male.png")
                                        : QStringLiteral("common_headPortrait_female.png");
    }
    if (model.isSender) {
        m_shownHeadImageName = m_placeholderName;
        m_headImageView->setImageWithURL(QUrl(avatar), ImageLibrary::imageNamed(m_placeholderName));
    } else if (model.message.from == QLatin1String("admin")) {
        // The service's own account writes as the app.
        m_headImageUrl.clear();
        m_shownHeadImageName = QStringLiteral("1024.png");
        m_headImageView->setImageWithURL(QUrl(), ImageLibrary::imageNamed(m_shownHeadImageName));
    } else {
        // The partner's head as every list shows him: his picture, else the head of his gender.
        PersonNames::Person partner;
        partner.chatAccount = model.message.from;
        const PersonNames::Head head = PersonNames::head(partner);
        m_headImageUrl = head.picture.toString();
        m_shownHeadImageName = head.placeholder;
        m_headImageView->setImageWithURL(head.picture, ImageLibrary::imageNamed(m_shownHeadImageName));
    }
    layoutSubviews();
}

void KtChatViewBaseCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int x = m_model.isSender ? width() - headSize - headSide : headSide;
    m_headImageView->setGeometry(x, headTop, headSize, headSize);
    m_nameLabel->setGeometry(x, headTop + headSize, headSize, nameHeight);
}

QVariantMap KtChatViewBaseCell::eventInfo() const
{
    return {{QStringLiteral("message"), m_model.messageId()}};
}

void KtChatViewBaseCell::headImagePressed()
{
    routerEventWithName(ChatRouterEvents::headImageTap(), eventInfo());
}

void KtChatViewBaseCell::routerEventWithName(const QString& name, const QVariantMap& userInfo)
{
    for (QWidget* next = parentWidget(); next; next = next->parentWidget()) {
        if (auto* responder = dynamic_cast<ChatEventResponder*>(next)) {
            responder->routerEventWithName(name, userInfo);
            return;
        }
    }
}
