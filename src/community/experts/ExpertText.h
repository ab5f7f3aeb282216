#pragma once

#include "platform/kit/PullRefreshControl.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariantMap>

class ImageView;
class LinkLabel;
class QWidget;
class ScoreBarView;
class TableView;

// What the expert pages show alike: the star and diamond bars, the lines of an expert's
// institution and qualification, the spaced explanation label and loading a picture address.
namespace ExpertText {

// "——来自" + club_name + "机构".
QString fromInstitution(const QVariantMap& expert);
// certificate + two spaces + experience.
QString certificateAndExperience(const QVariantMap& expert);
// A rating from 0 to 10 as the bar's share.
double tenthsOf(const QVariantMap& dic, const char* key);

ScoreBarView* starBar(int stars, const QRectF& frame, QWidget* parent);
ScoreBarView* diamondBar(const QRectF& frame, QWidget* parent);
// A label of any number of lines, black, with 5 points between its lines.
LinkLabel* spacedLabel(const QRectF& frame, int fontSize, QWidget* parent);
// Loads the address (percent-escaped as UTF-8) with the placeholder, retrying addresses that
// failed before and refreshing cached pictures.
void loadPicture(ImageView* view, const QString& address, const QImage& placeholder);

// The table's pull-down header or pull-up footer, calling `action` while `owner` lives.
PullRefreshControl* addPull(TableView* table, PullRefreshControl::Edge edge, QObject* owner, std::function<void()> action,
                            const QString& name);

} // namespace ExpertText
