#include "measure/BoundScaleStripView.h"

#include "measure/BoundScaleStripLayout.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QPointer>

namespace {
// Picture above a centred title, as the share sheet's buttons look.
Button* slotButton(const QPointF& origin, const QString& title, const QImage& image, const QColor& titleColour,
                   QWidget* parent)
{
    auto* button = new Button(parent);
    button->setGeometry(QRectF(origin, QSizeF(BoundScaleStripLayout::slotWidth, BoundScaleStripLayout::slotHeight)).toRect());
    button->setAdjustsImageWhenHighlighted(false);
    auto* picture = new ImageView(image, button);
    picture->setGeometry(20, 0, 40, 40);
    picture->setContentMode(ImageView::ContentMode::AspectFit);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel* label = CommonHelp::createLabelWithFrame(QRectF(0, 42, 80, 20), title, titleColour, AppFont::font(13), button);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}
} // namespace

BoundScaleStripView::BoundScaleStripView(const QVariantList& scales, const QString& selectedMac, QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("boundScaleStrip"));
    setGeometry(window->rect());
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#boundScaleStrip { background: rgba(50, 50, 50, 178); }"));
    const QColor theme = ThemeColor::gloablTextColor();
    const int n = scales.size();
    const double h = BoundScaleStripLayout::height(n);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("devicesView"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#devicesView { background: white; }"));
    m_panel->setGeometry(0, ScreenProfile::height(), 320, int(h));

    CommonHelp::createLabelWithFrame(QRectF(15, 0, 150, 35), QStringLiteral("选择要连接的设备："), Qt::black,
                                     AppFont::font(16), m_panel);
    Button* help = CommonHelp::createButtonWithFrameAndTitle(QRectF(240, 7, 70, 20), QStringLiteral("帮助"), QString(),
                                                             [this] { if (onHelp) onHelp(); }, this, m_panel);
    help->setObjectName(QStringLiteral("bindHelpButton"));
    help->setTitleColor(theme);
    help->setTitleFont(AppFont::font(14));
    help->setAdjustsImageWhenHighlighted(false);
    if (ImageLibrary::contains(QStringLiteral("common_questionMark.png")))
        help->setImage(ImageHelpers::imageWithGradientTintColor(ImageLibrary::imageNamed(QStringLiteral("common_questionMark.png")), theme));

    for (int i = 0; i < n; ++i) {
        const QVariantMap entry = scales.at(i).toMap();
        const bool selected = entry.value(QStringLiteral("mac")).toString() == selectedMac;
        QImage icon = ImageLibrary::imageNamed(QStringLiteral("myDevice_scaleIcon"));
        if (selected)
            icon = ImageHelpers::imageWithLuminosityColor(icon, theme);
        Button* button = slotButton(BoundScaleStripLayout::slotOrigin(i), BoundScaleStripLayout::title(entry), icon,
                                    selected ? theme : QColor(Qt::black), m_panel);
        button->setTag(BoundScaleStripLayout::firstScaleTag + i);
        button->setObjectName(QStringLiteral("scaleSlot%1").arg(i));
        connect(button, &Button::clicked, this, [this, button, n] {
            const int index = BoundScaleStripLayout::entryIndexForTag(button->tag(), n);
            if (index >= 0 && onChooseScale)
                onChooseScale(index);
        });
        m_slots << button;
    }
    Button* add = slotButton(BoundScaleStripLayout::slotOrigin(n), QStringLiteral("添加设备"),
                             ImageLibrary::imageNamed(QStringLiteral("detection_scanDevice")), Qt::black, m_panel);
    add->setObjectName(QStringLiteral("addScaleSlot"));
    connect(add, &Button::clicked, this, [this] { if (onAddScale) onAddScale(); });
    m_slots << add;

    CommonHelp::createViewWithFrame(QRectF(0, h - 52, 320, 4), QColor(223, 223, 223), m_panel);
    Button* cancel = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, h - 47, 320, 45), QStringLiteral("取消"), QString(),
                                                               [this] { if (onCancel) onCancel(); }, this, m_panel);
    cancel->setObjectName(QStringLiteral("cancelBindingButton"));
    cancel->setTitleColor(theme);
    cancel->setTitleFont(AppFont::font(17));
}

Button* BoundScaleStripView::slot(int index) const
{
    return m_slots.value(index);
}

void BoundScaleStripView::slideUp()
{
    show();
    raise();
    slidePanelTo(ScreenProfile::height() - m_panel->height(), 300, nullptr);
}

void BoundScaleStripView::close(std::function<void()> started, std::function<void()> finished)
{
    if (m_closing)
        return;
    m_closing = true;
    if (started)
        started();
    QPointer<BoundScaleStripView> self(this);
    slidePanelTo(ScreenProfile::height(), Transition::shortDuration, [self, finished] {
        if (self) {
            self->hide();
            self->deleteLater();
        }
        if (finished)
            finished();
    });
}

void BoundScaleStripView::closeNow()
{
    m_closing = true;
    hide();
    deleteLater();
}

void BoundScaleStripView::slidePanelTo(int y, int milliseconds, std::function<void()> done)
{
    Transition::animate(m_panel, "pos", QPoint(0, y), Transition::duration(milliseconds), std::move(done));
}
