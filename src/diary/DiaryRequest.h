#pragma once

#include <QPointer>
#include <QString>

class LoadAnimationView;
class QWidget;

// The start of a diary page's request to the server.
namespace DiaryRequest {
// Shows the loading overlay (made on first use) over the page; false, after the offline alert
// (the "noNetWork" text unless given) and with the overlay stopped again, when the server
// cannot be reached.
bool start(QWidget* page, QPointer<LoadAnimationView>& overlay, const QString& offlineText = QString());
}
