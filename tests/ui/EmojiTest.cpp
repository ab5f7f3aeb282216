#include "platform/kit/Button.h"
#include "ui/AttachedCell.h"
#include "ui/ConvertToCommonEmoticonsHelper.h"
#include "ui/EmojiFaces.h"
#include "ui/ExpressionView.h"
#include "ui/FacialView.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

QString cp(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

TEST(EmoticonConversionTest, EmojiBecomeCodesAndBack)
{
    const QString text = QStringLiteral("今天瘦了") + cp(0x1F60A);
    EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(text), QStringLiteral("今天瘦了[):]"));
    EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(QStringLiteral("今天瘦了[):]")), text);
    EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(QStringLiteral("[(D)][(D)]")),
              cp(0x1F44D) + cp(0x1F44D));

    // Every one of the 35 survives the round trip, and no emoji is left in the coded text.
    QString all;
    for (const auto& pair : ConvertToCommonEmoticonsHelper::emoticonCodes())
        all += pair.first + QStringLiteral(" ");
    const QString coded = ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(all);
    for (const QChar c : coded)
        EXPECT_FALSE(c.isSurrogate()) << coded.toStdString();
    EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(coded), all);
}

TEST(EmoticonConversionTest, OtherCaseAndOtherEmojiPassUnchanged)
{
    for (const QString& text : {QStringLiteral("[:P]"), QStringLiteral("[(h)]"), cp(0x1F600), QStringLiteral("a[b]c")}) {
        EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(text), text);
        EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(text), text);
    }
}

TEST(EmoticonConversionTest, KeyboardOrderSwapsTheTwoKissingFaces)
{
    const QStringList& faces = EmojiFaces::faces();
    ASSERT_EQ(faces.size(), 35);
    EXPECT_EQ(faces.at(0), cp(0x1F60A));
    EXPECT_EQ(faces.at(29), cp(0x1F60D));
    EXPECT_EQ(faces.at(30), cp(0x1F61A));
    EXPECT_EQ(faces.at(34), cp(0x1F44D));
}

class RecordingFacialDelegate : public FacialViewDelegate, public ExpressionViewDelegate
{
public:
    void selectedFacialView(const QString& face) override { log << QStringLiteral("face ") + face; }
    void deleteSelected(const QString& nothing) override { log << QStringLiteral("delete[%1]").arg(nothing); }
    void sendFace() override { log << QStringLiteral("send"); }
    QStringList log;
};

// The send key keeps the default tag 0: it is found by name, the others by tag.
Button* keyWithTag(QWidget* view, int tag)
{
    for (Button* key : view->findChildren<Button*>())
        if (key->tag() == tag && key->objectName() != QLatin1String("faceSendKey"))
            return key;
    return nullptr;
}

TEST(FacialViewTest, KeysFillAnEightByFiveGrid)
{
    QWidget host;
    FacialView view(QRectF(0, 0, 320, 200), &host);
    view.loadFacialView(1, QSizeF(30, 30), true);

    const QList<Button*> keys = view.findChildren<Button*>();
    ASSERT_EQ(keys.size(), 35 + 2);
    Button* deleteKey = keyWithTag(&view, FacialView::deleteKeyTag);
    ASSERT_NE(deleteKey, nullptr);
    EXPECT_EQ(deleteKey->geometry(), QRect(280, 160, 40, 40));
    EXPECT_FALSE(deleteKey->image().isNull());
    auto* send = TestUi::find<Button>(&view, "faceSendKey");
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->geometry(), QRect(230, 165, 50, 30));
    EXPECT_EQ(send->title(), "发送");
    EXPECT_EQ(send->backgroundColor(), QColor(10, 82, 104));
    EXPECT_EQ(keyWithTag(&view, 0)->geometry(), QRect(0, 0, 40, 40));
    EXPECT_EQ(keyWithTag(&view, 9)->geometry(), QRect(40, 40, 40, 40));
    EXPECT_EQ(keyWithTag(&view, 34)->geometry(), QRect(80, 160, 40, 40));
    EXPECT_EQ(keyWithTag(&view, 34)->titleFont().pixelSize(), 29);

    for (int i = 0; i < keys.size(); ++i)
        for (int j = i + 1; j < keys.size(); ++j)
            EXPECT_FALSE(keys.at(i)->geometry().intersects(keys.at(j)->geometry())) << i << " and " << j;
}

TEST(FacialViewTest, TapsReachTheDelegate)
{
    QWidget host;
    host.resize(320, 200);
    host.setStyleSheet("background: rgb(245, 245, 245)");
    FacialView view(QRectF(0, 0, 320, 200), &host);
    view.loadFacialView(0, QSizeF(), true);
    host.show();

    TestUi::tap(keyWithTag(&view, 5));  // no delegate yet: nothing happens
    RecordingFacialDelegate delegate;
    view.setDelegate(&delegate);
    TestUi::tap(keyWithTag(&view, 5));
    TestUi::tap(keyWithTag(&view, FacialView::deleteKeyTag));
    TestUi::tap(TestUi::find<Button>(&view, "faceSendKey"));
    EXPECT_EQ(delegate.log, (QStringList{QStringLiteral("face ") + EmojiFaces::faces().at(5), "delete[]", "send"}));
    TestUi::saveScreenshot(&host, QStringLiteral("emoji_keyboard"));
}

TEST(FacialViewTest, WithoutSendKeyOnlyDeleteAndFaces)
{
    FacialView view(QRectF(0, 0, 320, 200));
    view.loadFacialView(0, QSizeF(), false);
    EXPECT_EQ(view.findChildren<Button*>().size(), 36);
    EXPECT_EQ(TestUi::find<Button>(&view, "faceSendKey"), nullptr);
}

TEST(ExpressionViewTest, FacesOnlyWithTheirOwnDelegate)
{
    QWidget host;
    host.resize(320, 200);
    ExpressionView view(QRectF(0, 0, 320, 200), &host);
    view.loadFacialView(0, QSizeF());
    host.show();
    EXPECT_EQ(view.findChildren<Button*>().size(), 35);
    RecordingFacialDelegate delegate;
    view.setExpressionViewDelegate(&delegate);
    TestUi::tap(keyWithTag(&view, 29));
    EXPECT_EQ(delegate.log, QStringList{QStringLiteral("face ") + cp(0x1F60D)});
}

TEST(AttachedCellTest, NameLabelInTheContentView)
{
    AttachedCell cell;
    EXPECT_EQ(cell.nameLabel()->parentWidget(), cell.contentView());
    EXPECT_EQ(cell.nameLabel()->geometry(), QRect(60, 5, 200, 25));
    EXPECT_EQ(cell.nameLabel()->font().pixelSize(), 15);
    EXPECT_EQ(cell.imageLine(), nullptr);
}

} // namespace
