#pragma once

#include "platform/kit/TableViewCell.h"

class BadgeView;
class ImageView;
class QLabel;
struct MyListRow;

// A row of the my page: head portrait, name, person-type mark, signature, the unread badge and
// the mark of the person being measured.
class MyListTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit MyListTableViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    // Shows exactly what the row says; everything else as at creation.
    void show(const MyListRow& row);

    ImageView* headPortraitImageView() const { return m_headPortraitImageView; }
    QLabel* userNameLabel() const { return m_userNameLabel; }
    ImageView* VIPImageView() const { return m_VIPImageView; }
    QLabel* signatureLabel() const { return m_signatureLabel; }
    BadgeView* messageView() const { return m_messageView; }
    QLabel* messageLabel() const;
    ImageView* justMeView() const { return m_justMeView; }
    // The name of the picture the head portrait shows (the URL's placeholder while it loads).
    QString headImageName() const { return m_headImageName; }
    QString typeMarkName() const { return m_typeMarkName; }

private:
    ImageView* m_headPortraitImageView;
    QLabel* m_userNameLabel;
    ImageView* m_VIPImageView;
    QLabel* m_signatureLabel;
    BadgeView* m_messageView;
    ImageView* m_justMeView;
    QString m_headImageName;
    QString m_typeMarkName;
};
