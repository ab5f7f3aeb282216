#pragma once

#include "chat/rules/ChatRow.h"
#include "platform/kit/TableViewCell.h"

#include <QVariantMap>

class ImageView;
class QLabel;

// The base of every message row: the head image beside the bubble and the sender's name under
// it. Sent rows show the owner's avatar (a placeholder by the current user's gender until it
// loads); received rows show the partner's head as every list does (PersonNames): his picture,
// else the head of his gender; the service's own account shows the app's picture. The bubble
// belongs to the subclass.
class KtChatViewBaseCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int headSize = 40;
    static constexpr int headTop = 8;
    static constexpr int headSide = 5;
    static constexpr int nameHeight = 20;

    KtChatViewBaseCell(const ChatRow& model, const QString& reuseIdentifier, QWidget* parent = nullptr);

    static QString cellIdentifierForMessageModel(const ChatRow& model);
    static int heightForMessageModel(const ChatRow& model);

    virtual void setMessageModel(const ChatRow& model);
    const ChatRow& messageModel() const { return m_model; }
    ImageView* headImageView() const { return m_headImageView; }
    QLabel* nameLabel() const { return m_nameLabel; }
    // The head-image URL last set (the owner's on a sent row, the partner's on a received one),
    // and the placeholder chosen for it.
    QString headImageUrl() const { return m_headImageUrl; }
    QString placeholderImageName() const { return m_placeholderName; }
    QString shownHeadImageName() const { return m_shownHeadImageName; }

    // Hands the event up to the nearest responder among the parents.
    void routerEventWithName(const QString& name, const QVariantMap& userInfo);

protected:
    virtual void setupSubviewsForMessageModel(const ChatRow& model);
    void layoutSubviews() override;
    QVariantMap eventInfo() const;

private:
    void headImagePressed();

    ChatRow m_model;
    ImageView* m_headImageView;
    QLabel* m_nameLabel;
    QString m_headImageUrl;
    QString m_placeholderName;
    QString m_shownHeadImageName;
};
