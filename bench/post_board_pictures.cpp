// The memory a circle board of five posts with nine pictures each adds to the app, each post's
// thumbnails loaded from a server: once with nine plain 4096-pixel PNGs a post (as a member's
// camera photos), against its floor, the same board with 150-pixel pictures. Each side runs in a
// new process of its own, in turns, and reports what its board added to its resident memory once
// every thumbnail showed its picture. The pictures are decoded at the size they are shown, so the
// large board should cost about what the small one does.
#include "community/PostsImageListView.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/EventDispatcherChoice.h"
#include "platform/kit/ImageView.h"
#include "support/NewProcessRun.h"
#include "support/ResidentMemory.h"
#include "support/ShortMode.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kPosts = 5;
constexpr int kPicturesAPost = 9;
constexpr int kLargeSide = 4096;
constexpr int kSmallSide = 150;
// The large board may cost this many times the small one's memory.
constexpr double kGoal = 2.0;

// A plain picture of `side` pixels, a few shapes on a white ground: small as a file, large once
// decoded whole.
QByteArray pngOf(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(side / 8, side / 8, side / 2, side / 3), QColor(70, 130, 200));
    painter.fillRect(QRect(side / 3, side / 2, side / 2, side / 3), QColor(230, 120, 60));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers every GET with the same picture, one request a connection.
class PictureServer : public QTcpServer
{
public:
    explicit PictureServer(QByteArray picture) : m_picture(std::move(picture))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(m_picture.size()) + "\r\n\r\n" + m_picture);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    QByteArray m_picture;
};

// Child role: the board shown, every thumbnail loaded; prints the kilobytes the board added.
int showBoard(int side)
{
    QTemporaryDir home;
    AppHome::setPath(home.path());
    PictureServer server(pngOf(side));
    if (!server.listen(QHostAddress::LocalHost)) {
        std::fprintf(stderr, "the picture server did not listen\n");
        return 1;
    }
    QWidget window;
    window.resize(320, 568);
    window.show();
    QCoreApplication::processEvents();
    malloc_trim(0);
    const qint64 before = residentKb();

    std::vector<PostsImageListView*> posts;
    for (int post = 0; post < kPosts; ++post) {
        QVariantList pictures;
        for (int i = 0; i < kPicturesAPost; ++i) {
            // An address of its own for each picture, as each photo of a post has.
            const QString address = QStringLiteral("http://127.0.0.1:%1/p%2-%3.png").arg(server.serverPort()).arg(post).arg(i);
            pictures << QVariantMap{{QStringLiteral("thumb"), address}, {QStringLiteral("enlarge"), address}};
        }
        auto* board = new PostsImageListView(&window);
        board->setGeometry(0, post * 110, 320, 330);
        board->setImageList(pictures);
        board->show();
        posts.push_back(board);
    }
    // Every thumbnail shows a picture of the server's once its load has answered, where it showed
    // the placeholder before.
    std::vector<qint64> placeholders;
    for (PostsImageListView* board : posts)
        for (int i = 0; i < kPicturesAPost; ++i)
            placeholders.push_back(board->thumbnail(i)->image().cacheKey());
    const auto loaded = [&] {
        size_t k = 0;
        for (PostsImageListView* board : posts)
            for (int i = 0; i < kPicturesAPost; ++i, ++k)
                if (board->thumbnail(i)->image().cacheKey() == placeholders[k])
                    return false;
        return true;
    };
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (loaded())
            loop.quit();
    });
    tick.start(20);
    QTimer::singleShot(60000, &loop, [&] { loop.exit(1); });
    if (loop.exec() != 0) {
        std::fprintf(stderr, "the board's pictures did not all come within 60 s\n");
        return 1;
    }
    malloc_trim(0);
    const qint64 added = residentKb() - before;
    std::printf("%lld\n", static_cast<long long>(std::max<qint64>(added, 1)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    EventDispatcherChoice::useQtsOwn();
    if (argc == 4 && std::strcmp(argv[1], "--role") == 0) {
        QApplication app(argc, argv);
        return showBoard(std::strcmp(argv[2], "large") == 0 ? kLargeSide : kSmallSide);
    }
    QCoreApplication app(argc, argv);
    const int rounds = benchRounds(5);
    std::vector<std::vector<double>> kilobytes;
    if (!runRolesInTurn({QStringLiteral("large"), QStringLiteral("small")}, QString(), rounds, kilobytes)) {
        benchCouldNotRun("a board's process failed");
        return benchExitCode();
    }
    std::printf("medians of %d alternating new processes, %d posts of %d pictures:\n", rounds, kPosts, kPicturesAPost);
    std::printf("  board of %d-pixel pictures adds  %8.0f kB\n", kLargeSide, medianOfRounds(kilobytes[0]));
    std::printf("  board of %d-pixel pictures adds   %8.0f kB\n", kSmallSide, medianOfRounds(kilobytes[1]));
    printRoundRatios("board memory, large pictures / small pictures", roundRatios(kilobytes[0], kilobytes[1]), kGoal,
                     "the same board with 150-pixel pictures, in a new process each");
    return benchExitCode();
}
