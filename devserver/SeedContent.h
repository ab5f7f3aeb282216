#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <optional>

class DevServerDatabase;

// Everything the dev server offers of its own, in one place: the community's circles, column
// boards, health experts and their profiles and reviews, the seeded posts with who liked,
// collected and commented on them, the home's banners and articles, the article and banner
// pages, and the pictures they name (drawn by scripts/draw_devserver_images.py into
// devserver/content, compiled into the program). Each part is written with INSERT OR IGNORE when
// its tables are made, so a data folder keeps what its users changed.
namespace SeedContent {

// The circles, column boards, the two first experts and the seeded posts.
bool seedCommunity(DevServerDatabase& database);
// The circles' joining modes and pages, and the circles only the circle pages know.
bool seedCircles(DevServerDatabase& database);
// The other experts, every expert's profile and the first reviews.
bool seedExperts(DevServerDatabase& database);
// Who liked, collected and commented on the seeded posts.
bool seedTopicMarks(DevServerDatabase& database);

// The home's banners ("file_url", "link_url") and articles ("title", "created_at", "img_url",
// "link_url"), addresses under `baseUrl` ("http://127.0.0.1:N/").
QJsonArray banners(const QString& baseUrl);
QJsonArray articles(const QString& baseUrl);

// The HTML page of article `number` or banner `number`, nothing for another number.
std::optional<QByteArray> articlePage(int number, const QString& baseUrl);
std::optional<QByteArray> bannerPage(int number, const QString& baseUrl);
// A seeded picture by its file name ("community-banner-1.png"), nothing for another name.
std::optional<QByteArray> picture(const QString& name);

// Where the seeded pictures and pages are served, below the server's address.
inline const QString picturePath = QStringLiteral("content/");
inline const QString articlePath = QStringLiteral("community/articles/");
inline const QString bannerPath = QStringLiteral("community/ad/");

} // namespace SeedContent
