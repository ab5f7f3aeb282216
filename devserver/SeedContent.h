#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <optional>

class DevServerDatabase;

// What the dev server offers of its own beside the rows its schema steps seed (the circles,
// column boards, experts, their profiles and reviews and the first posts, in
// DevServerMigrations.cpp): who liked, collected and commented on the seeded posts, the home's
// banners and articles, the article and banner pages, and the pictures they name (drawn by
// scripts/draw_devserver_images.py into devserver/content, compiled into the program). The marks
// are written once, by a schema step, with INSERT OR IGNORE, so a data folder keeps what its
// users changed.
namespace SeedContent {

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
