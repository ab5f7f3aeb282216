#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// A button of a navigation bar: a title or an image, or a custom widget, and a tap action.
class BarButtonItem : public QObject
{
    Q_OBJECT
public:
    BarButtonItem(const QString& title, std::function<void()> action, QObject* parent = nullptr);
    BarButtonItem(const QIcon& image, std::function<void()> action, QObject* parent = nullptr);
    // The item shows `view` as it is (the bar takes it over).
    explicit BarButtonItem(QWidget* customView, QObject* parent = nullptr);

    QString title() const { return m_title; }
    QIcon image() const { return m_image; }
    QWidget* customView() const { return m_customView; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    void trigger();

signals:
    void changed();

private:
    QString m_title;
    QIcon m_image;
    QPointer<QWidget> m_customView;
    bool m_enabled = true;
    std::function<void()> m_action;
};
