#pragma once

#include <QPointer>
#include <QWidget>

class LoadAnimationView;

// The dimmed loading overlay of a list's first page. It lies on the window, so its owner stops
// it when it goes; a stop takes the loading view off its back view, and every start puts it back.
class FirstPageOverlay
{
public:
    FirstPageOverlay() = default;
    FirstPageOverlay(const FirstPageOverlay&) = delete;
    FirstPageOverlay& operator=(const FirstPageOverlay&) = delete;
    ~FirstPageOverlay() { stop(); }

    void start();
    void stop();
    bool isShowing() const { return m_backView && m_backView->isVisible(); }

private:
    QPointer<LoadAnimationView> m_loadAnimationView;
    QPointer<QWidget> m_backView;
};
