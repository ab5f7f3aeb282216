#include "platform/kit/LinkLabel.h"
#include "platform/kit/WebAddressDetector.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

Q_DECLARE_METATYPE(TextLink)

namespace {

TEST(WebAddressDetectorTest, FindsWebAddressesAndLeavesTheSentenceAround)
{
    struct Case {
        QString text;
        QStringList found;  // the linked words
        QStringList urls;
    };
    const QList<Case> cases{
        {"详情请看http://quenvar.com/help。", {"http://quenvar.com/help"}, {"http://quenvar.com/help"}},
        {"Visit www.quenvar.com, now!", {"www.quenvar.com"}, {"http://www.quenvar.com"}},
        {"(see https://a.cn/x?y=1&z=2)", {"https://a.cn/x?y=1&z=2"}, {"https://a.cn/x?y=1&z=2"}},
        {"https://wiki.org/A_(b) ok", {"https://wiki.org/A_(b)"}, {"https://wiki.org/A_(b)"}},
        {"two: http://a.cn and HTTPS://B.CN.", {"http://a.cn", "HTTPS://B.CN"}, {"http://a.cn", "https://b.cn"}},
        {"ftp://files.cn mailto:x@y.cn javascript:alert(1)", {}, {}},
        {"user@www.mail.cn is no link", {}, {}},
        {"http:// and www. alone", {}, {}},
    };
    for (const Case& c : cases) {
        QStringList found;
        QStringList urls;
        for (const TextLink& link : WebAddressDetector::find(c.text)) {
            found << c.text.mid(link.location, link.length);
            urls << link.url.toString();
        }
        EXPECT_EQ(found, c.found) << c.text.toStdString();
        EXPECT_EQ(urls, c.urls) << c.text.toStdString();
    }
}

class LinkLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qRegisterMetaType<TextLink>();
        label.setGeometry(0, 0, 300, 120);
        QFont f = label.font();
        f.setPixelSize(15);
        label.setFont(f);
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    QPoint centreOf(int index) { return label.characterRect(index).center().toPoint(); }

    LinkLabel label;
};

TEST_F(LinkLabelTest, ATapOnALinkReportsItsRangeAndATapElsewhereTheLabel)
{
    const QString text = QStringLiteral("阅读《用户协议》，详见 www.quenvar.com 或致电客服");
    label.setText(text);
    label.setDetectsWebAddresses(true);
    const int agreement = int(text.indexOf(QStringLiteral("《用户协议》")));
    label.addLink(QUrl(QStringLiteral("quenvar://agreement")), agreement, 6);
    label.show();
    QSignalSpy links(&label, &LinkLabel::linkTapped);
    QSignalSpy taps(&label, &LinkLabel::tapped);

    const int web = int(text.indexOf(QStringLiteral("www")));
    Finger::tapAt(&label, centreOf(web + 4));
    ASSERT_EQ(links.count(), 1);
    const auto reported = links.at(0).at(0).value<TextLink>();
    EXPECT_EQ(reported.location, web);
    EXPECT_EQ(reported.length, 15);
    EXPECT_EQ(reported.url, QUrl(QStringLiteral("http://www.quenvar.com")));

    Finger::tapAt(&label, centreOf(agreement + 2));
    ASSERT_EQ(links.count(), 2);
    EXPECT_EQ(links.at(1).at(0).value<TextLink>(),
              (TextLink{agreement, 6, QUrl(QStringLiteral("quenvar://agreement")), QVariant()}));

    Finger::tapAt(&label, centreOf(1));
    Finger::tapAt(&label, QPoint(290, 100));  // below the text
    EXPECT_EQ(links.count(), 2);
    EXPECT_EQ(taps.count(), 2) << "taps off the links report the label";

    Finger::drag(&label, centreOf(web + 2), centreOf(web + 2) + QPoint(0, 60));
    EXPECT_EQ(links.count(), 2) << "a finger that slid away is no tap";
    TestUi::saveScreenshot(&label, QStringLiteral("kit_link_label"));
}

TEST_F(LinkLabelTest, ALongPressOnALinkIsReportedInsteadOfATap)
{
    label.setText(QStringLiteral("网址 https://quenvar.com 长按复制"));
    label.setDetectsWebAddresses(true);
    label.show();
    QSignalSpy longLinks(&label, &LinkLabel::linkLongPressed);
    QSignalSpy longPresses(&label, &LinkLabel::longPressed);
    QSignalSpy links(&label, &LinkLabel::linkTapped);
    Finger::longPress(&label, centreOf(8), LinkLabel::longPressMilliseconds + 200);
    ASSERT_EQ(longLinks.count(), 1);
    EXPECT_EQ(longLinks.at(0).at(0).value<TextLink>().location, 3);
    ASSERT_EQ(longPresses.count(), 1);
    EXPECT_EQ(longPresses.at(0).at(0).toInt(), 8);
    EXPECT_EQ(links.count(), 0);
}

TEST_F(LinkLabelTest, ALineLimitCutsTheTextWithAnEllipsisAndTheSizeFollowsTheShownLines)
{
    const QString text = QStringLiteral("体脂率是指人体内脂肪重量在人体总体重中所占的比例，又称体脂百分数，"
                                        "它反映人体内脂肪含量的多少。正常成年人的体脂率分别是男性15%~18%和女性25%~28%。");
    label.setText(text);
    const int fullLines = label.lineCount();
    ASSERT_GT(fullLines, 3);
    const int oneLine = label.sizeThatFits(300).height() / fullLines;

    label.setNumberOfLines(2);
    EXPECT_EQ(label.lineCount(), 2);
    EXPECT_TRUE(label.isTruncated());
    const QString shown = label.displayedText();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\u2026")));
    EXPECT_TRUE(text.startsWith(shown.chopped(1))) << "the words kept are the text's own";
    EXPECT_GT(shown.size(), 20) << "the second line is filled before the cut";
    EXPECT_NEAR(label.sizeThatFits(300).height(), 2 * oneLine, 2);

    label.setLineSpacing(6);
    EXPECT_NEAR(label.heightForWidth(300), 2 * oneLine + 6, 2) << "spacing between lines, not after the last";

    label.setNumberOfLines(0);
    EXPECT_FALSE(label.isTruncated());
    EXPECT_EQ(label.displayedText(), text);
    label.setNumberOfLines(20);
    EXPECT_FALSE(label.isTruncated()) << "a limit the text does not reach cuts nothing";
    EXPECT_EQ(label.lineCount(), fullLines);
}

TEST_F(LinkLabelTest, ALinkCutOffByTheLineLimitCannotBeTappedThroughTheEllipsis)
{
    label.resize(120, 40);
    label.setText(QStringLiteral("很长很长的一段文字然后才是链接 http://quenvar.com"));
    label.setDetectsWebAddresses(true);
    label.setNumberOfLines(1);
    label.show();
    QSignalSpy links(&label, &LinkLabel::linkTapped);
    const int ellipsis = int(label.displayedText().size()) - 1;
    Finger::tapAt(&label, centreOf(ellipsis));
    EXPECT_EQ(links.count(), 0);
}

TEST_F(LinkLabelTest, LineBreakModesCutTheTextWhereTheyShould)
{
    const QString text = QStringLiteral("开头的文字") + QString(40, QChar(0x4E2D)) + QStringLiteral("结尾的文字");
    label.setText(text);
    label.setNumberOfLines(1);
    label.addLink(QUrl(QStringLiteral("quenvar://end")), int(text.size()) - 2, 2);

    label.setLineBreakMode(LinkLabel::LineBreakMode::MiddleTruncation);
    QString shown = label.displayedText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("开头"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("文字")));
    EXPECT_EQ(shown.count(QStringLiteral("\u2026")), 1);
    EXPECT_EQ(label.lineCount(), 1);
    // The link at the end is still there after the ellipsis and still reports its own range.
    label.show();
    QSignalSpy links(&label, &LinkLabel::linkTapped);
    Finger::tapAt(&label, centreOf(int(text.size()) - 1));
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.at(0).at(0).value<TextLink>().location, int(text.size()) - 2);

    label.setLineBreakMode(LinkLabel::LineBreakMode::TailTruncation);
    shown = label.displayedText();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\u2026")));
    EXPECT_TRUE(label.characterRect(int(text.size()) - 1).isNull()) << "the end is cut away";

    label.setLineBreakMode(LinkLabel::LineBreakMode::CharacterWrap);
    shown = label.displayedText();
    EXPECT_FALSE(shown.contains(QStringLiteral("\u2026")));
    EXPECT_TRUE(text.startsWith(shown));
    EXPECT_TRUE(label.isTruncated());
}

TEST_F(LinkLabelTest, AnAppendedPictureWithDataReportsItsDataWhenTapped)
{
    label.setText(QStringLiteral("谢谢"));
    QImage smile(16, 16, QImage::Format_ARGB32);
    smile.fill(Qt::yellow);
    label.appendImage(smile, QSizeF(20, 20), QStringLiteral("[微笑]"));
    label.appendImage(smile, QSizeF(20, 20));  // only a picture
    label.show();
    EXPECT_EQ(label.text().size(), 4);
    QSignalSpy links(&label, &LinkLabel::linkTapped);
    QSignalSpy taps(&label, &LinkLabel::tapped);
    Finger::tapAt(&label, centreOf(2));
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.at(0).at(0).value<TextLink>().data.toString(), QStringLiteral("[微笑]"));
    Finger::tapAt(&label, centreOf(3));
    EXPECT_EQ(links.count(), 1);
    EXPECT_EQ(taps.count(), 1) << "a picture without data is part of the text";
}

TEST_F(LinkLabelTest, APictureTakesItsCharactersPlaceInTheLine)
{
    label.setText(QStringLiteral("好\uFFFC棒"));
    label.setPalette(QPalette(Qt::black, Qt::white));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    label.setInlineImage(1, red, QSizeF(24, 24));
    label.show();
    const QRectF box = label.characterRect(1);
    EXPECT_NEAR(box.width(), 24, 1);
    EXPECT_GE(label.characterRect(2).left(), box.right() - 1) << "the next word comes after the picture";
    const QImage shot = label.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(box.center().toPoint())), QColor(Qt::red));
    TestUi::saveScreenshot(&label, QStringLiteral("kit_link_label_picture"));
}

} // namespace
