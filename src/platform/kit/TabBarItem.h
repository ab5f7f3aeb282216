#pragma once

#include <QIcon>
#include <QObject>

// How a screen shows in the tab bar.
class TabBarItem : public QObject
{
    Q_OBJECT
public:
    explicit TabBarItem(QObject* parent = nullptr) : QObject(parent) {}

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; emit changed(); }
    QIcon image() const { return m_image; }
    void setImage(const QIcon& image) { m_image = image; emit changed(); }
    QIcon selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QIcon& image) { m_selectedImage = image; emit changed(); }
    // Empty: no badge.
    QString badgeValue() const { return m_badgeValue; }
    void setBadgeValue(const QString& value) { m_badgeValue = value; emit changed(); }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

signals:
    void changed();

private:
    QString m_title;
    QIcon m_image;
    QIcon m_selectedImage;
    QString m_badgeValue;
    int m_tag = 0;
};
