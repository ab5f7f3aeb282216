#include "measure/BabyClothesEditorView.h"

#include "measure/BabyClothesRules.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/KeyboardClearance.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
struct Row
{
    const char* key;
    const char* name;
    const char* image;
    int y;
};
const Row kRows[3] = {{"babyClothesWeight", "上衣", "detection_baby_clothes.png", 54},
                      {"babyTrousersWeight", "裤子", "detection_baby_trousers.png", 94},
                      {"babyShoesWeight", "鞋子", "detection_baby_shoes.png", 134}};
} // namespace

BabyClothesEditorView::BabyClothesEditorView(const QVariantMap& stored, QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("babyClothesEditor"));
    setGeometry(window->rect());
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#babyClothesEditor { background: rgba(50, 50, 50, 178); }"));
    const QColor theme = ThemeColor::gloablTextColor();

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("babyChangeClothesAndShoesView"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#babyChangeClothesAndShoesView { background: white; border-radius: 10px; }"));
    m_panel->setGeometry((width() - 280) / 2, (height() - 210) / 2, 280, 210);
    // "取消" and "确定" stay above the keys the fields bring up.
    KeyboardClearance::keep(m_panel, KeyboardClearance::Way::Lift, 10);

    ImageView* title = CommonHelp::createImageViewWithFrame(QRectF(-1, 0, 281, 44), QStringLiteral("common_showView_title.png"), m_panel);
    title->setImage(ImageLibrary::contains(QStringLiteral("common_showView_title.png"))
                        ? ImageHelpers::imageWithTintColor(title->image(), theme)
                        : ImageHelpers::createImageWithColor(theme));
    QLabel* heading = CommonHelp::createLabelWithFrame(QRectF(0, 0, 280, 44), QStringLiteral("输入重量"), Qt::white,
                                                       AppFont::font(20), m_panel);
    heading->setAlignment(Qt::AlignCenter);

    for (int i = 0; i < 3; ++i) {
        const Row& row = kRows[i];
        ImageView* icon = CommonHelp::createImageViewWithFrame(QRectF(40, row.y, 30, 30), QString::fromLatin1(row.image), m_panel);
        icon->setContentMode(ImageView::ContentMode::AspectFit);
        CommonHelp::createLabelWithFrame(QRectF(75, row.y, 35, 30), QString::fromUtf8(row.name), Qt::black, AppFont::font(16), m_panel);
        CommonHelp::createViewWithFrame(QRectF(120, row.y + 17 + 4, 90, 1), QColor(200, 200, 200), m_panel);
        auto* field = new TextField(m_panel);
        field->setObjectName(QStringLiteral("babyWeightField%1").arg(i));
        field->setGeometry(115, row.y - 2, 90, 30);
        field->setText(BabyClothesRules::fieldText(stored.value(QString::fromLatin1(row.key))));
        field->setAlignment(Qt::AlignCenter);
        field->setCursorColor(theme);
        field->setFrame(false);
        field->setStyleSheet(QStringLiteral("background: transparent;"));
        field->setFont(AppFont::font(15));
        field->setClearButtonEnabled(true);
        field->setKeyboardType(TextField::KeyboardType::DecimalPad);
        connect(field, &QLineEdit::textEdited, this, [this, field] { checkField(field); });
        field->show();
        m_fields[size_t(i)] = field;
        CommonHelp::createLabelWithFrame(QRectF(215, row.y + 6, 40, 15), QStringLiteral("kg"), Qt::black, AppFont::font(13), m_panel);
    }

    CommonHelp::createViewWithFrame(QRectF(0, 169, 280, 1), QColor(223, 223, 223), m_panel);
    CommonHelp::createViewWithFrame(QRectF(139.5, 170, 1, 40), QColor(223, 223, 223), m_panel);
    Button* cancelButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, 170, 139.5, 40), QStringLiteral("取消"),
                                                                     QString(), [this] { cancel(); }, this, m_panel);
    cancelButton->setObjectName(QStringLiteral("babyClothesCancel"));
    Button* confirmButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(139.5, 170, 139.5, 40), QStringLiteral("确定"),
                                                                      QString(), [this] { confirm(); }, this, m_panel);
    confirmButton->setObjectName(QStringLiteral("babyClothesConfirm"));
    for (Button* b : {cancelButton, confirmButton}) {
        b->setTitleColor(Qt::black);
        b->setTitleFont(AppFont::font(15));
    }
}

void BabyClothesEditorView::checkField(TextField* field)
{
    const BabyClothesRules::Checked checked = BabyClothesRules::afterChange(field->text());
    if (checked.alert.isNull())
        return;
    field->setText(checked.text);
    CommonHelp::alertWithMessage(checked.alert);
}

void BabyClothesEditorView::mousePressEvent(QMouseEvent* event)
{
    // The layer takes every touch: nothing under it is reached while the editor is open.
    event->accept();
}

void BabyClothesEditorView::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap beside the panel puts the keyboard away; the editor stays.
    if (!m_panel->geometry().contains(event->position().toPoint())) {
        for (TextField* field : m_fields)
            field->clearFocus();
    }
    QWidget::mouseReleaseEvent(event);
}

void BabyClothesEditorView::confirm()
{
    const QVariantMap weights = BabyClothesRules::confirmed(m_fields[0]->text(), m_fields[1]->text(), m_fields[2]->text());
    if (onConfirm)
        onConfirm(weights);
    hide();
    deleteLater();
}

void BabyClothesEditorView::cancel()
{
    hide();
    deleteLater();
}
