#include "platform/kit/NavigationBarAppearance.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <utility>

namespace {
struct Appearance {
    QColor background = QColor(8, 152, 255);
    QImage backgroundImage;
    QColor title = Qt::white;
    QFont font = [] {
        QFont f;
        f.setPixelSize(18);
        return f;
    }();
    int generation = 0;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> backgroundListeners;
};
Appearance& appearance()
{
    static Appearance a;
    return a;
}
} // namespace

QColor NavigationBarAppearance::backgroundColor() { return appearance().background; }
void NavigationBarAppearance::setBackgroundColor(const QColor& c)
{
    appearance().background = c;
    ++appearance().generation;
    auto& listeners = appearance().backgroundListeners;
    listeners.removeIf([](const auto& listener) { return listener.first.isNull(); });
    // A listener may add another while it is told.
    const auto told = listeners;
    for (const auto& listener : told)
        if (listener.first)
            listener.second();
}
QImage NavigationBarAppearance::backgroundImage() { return appearance().backgroundImage; }
void NavigationBarAppearance::setBackgroundImage(const QImage& image) { appearance().backgroundImage = image; ++appearance().generation; }
QColor NavigationBarAppearance::titleColor() { return appearance().title; }
void NavigationBarAppearance::setTitleColor(const QColor& c) { appearance().title = c; ++appearance().generation; }
QFont NavigationBarAppearance::titleFont() { return appearance().font; }
void NavigationBarAppearance::setTitleFont(const QFont& f) { appearance().font = f; ++appearance().generation; }
int NavigationBarAppearance::generation() { return appearance().generation; }

void NavigationBarAppearance::onBackgroundChange(QObject* context, std::function<void()> changed)
{
    auto& listeners = appearance().backgroundListeners;
    listeners.removeIf([](const auto& listener) { return listener.first.isNull(); });
    listeners.append({QPointer<QObject>(context), std::move(changed)});
}
