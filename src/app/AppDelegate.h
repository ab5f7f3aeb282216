#pragma once

#include <QColor>
#include <QObject>

// The application's delegate: the objects the whole app shares for the life of the process.
// Screens reach it through sharedAppDelegate().
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    static AppDelegate* sharedAppDelegate();

    // The theme colour every screen tints its titles, buttons and pictures with. Invalid until a
    // known theme has been applied.
    QColor gloablTextColor() const { return m_gloablTextColor; }
    void setGloablTextColor(const QColor& color) { m_gloablTextColor = color; }

    // Turns the stored theme name into the theme colour and styles the status bar and every
    // navigation bar made afterwards with it.
    void setNavigationTheme();

private:
    explicit AppDelegate(QObject* parent = nullptr);

    QColor m_gloablTextColor;
};
