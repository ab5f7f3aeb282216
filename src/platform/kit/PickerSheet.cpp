#include "platform/kit/PickerSheet.h"

#include "platform/kit/BackdropView.h"
#include "platform/kit/Button.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StyleTokens.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kToolbarColor(247, 247, 247);
const QColor kOverlayColor(250, 250, 250, 242); // 0.95 opaque
const QColor kHeadingBoxBorder(223, 223, 223);
constexpr int kSheetWidth = 320;
constexpr int kPickerHeight = 216;
constexpr int kToolbarButtonWidth = 64;

constexpr int kToolbarButtonPixels = 16;
constexpr int kHeadingPixels = 15;

// The toolbar: a light strip with a hairline along its bottom edge.
class SheetToolbar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kToolbarColor);
        const int hairline = StyleTokens::hairlineWidth();
        painter.fillRect(QRect(0, height() - hairline, width(), hairline), StyleTokens::hairlineColor());
    }
};

} // namespace

PickerSheet::PickerSheet(const QString& title) : QWidget(nullptr)
{
    setObjectName(QStringLiteral("pickerSheet"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    setPalette(colors);

    auto* toolbar = new SheetToolbar(this);
    m_toolbar = toolbar;
    toolbar->setObjectName(QStringLiteral("pickerSheetToolbar"));
    toolbar->setGeometry(0, 0, kSheetWidth, toolbarHeight);

    m_cancel = new Button(toolbar);
    m_cancel->setObjectName(QStringLiteral("pickerCancelButton"));
    m_cancel->setGeometry(0, 0, kToolbarButtonWidth, toolbarHeight);
    m_cancel->setTitle(QStringLiteral("取消"));
    m_cancel->setTitleFont(StyleTokens::font(kToolbarButtonPixels));
    m_cancel->setTitleColorFollowsTint(true);
    connect(m_cancel, &QAbstractButton::clicked, this, &PickerSheet::cancelTapped);

    m_done = new Button(toolbar);
    m_done->setObjectName(QStringLiteral("pickerConfirmButton"));
    m_done->setGeometry(kSheetWidth - kToolbarButtonWidth, 0, kToolbarButtonWidth, toolbarHeight);
    m_done->setTitle(QStringLiteral("确定"));
    m_done->setTitleFont(StyleTokens::font(kToolbarButtonPixels, QFont::Bold));
    m_done->setTitleColorFollowsTint(true);
    connect(m_done, &QAbstractButton::clicked, this, [this] {
        if (!m_closing)
            emit doneTapped();
    });

    m_title = new Label(title, toolbar);
    m_title->setObjectName(QStringLiteral("pickerSheetTitle"));
    m_title->setGeometry(kToolbarButtonWidth, 0, kSheetWidth - 2 * kToolbarButtonWidth, toolbarHeight);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(StyleTokens::font(StyleTokens::Text::Body));
}

PickerSheet::PickerSheet(const QString& title, const QList<Wheel>& wheels) : PickerSheet(title)
{
    m_wheels = wheels;
    buildWheels();
}

PickerSheet::PickerSheet(const QString& title, DatePicker::Mode mode) : PickerSheet(title)
{
    m_datePicker = new DatePicker(mode, this);
    m_datePicker->setGeometry(0, toolbarHeight, kSheetWidth, kPickerHeight);
    resize(kSheetWidth, toolbarHeight + kPickerHeight);
}

void PickerSheet::buildWheels()
{
    const bool headed = std::any_of(m_wheels.cbegin(), m_wheels.cend(), [](const Wheel& w) { return !w.heading.isEmpty(); });
    const int top = toolbarHeight + (headed ? headingHeight : 0);
    int used = 0;
    for (const Wheel& wheel : std::as_const(m_wheels))
        used += wheel.valueWidth + (wheel.unit.isEmpty() ? 0 : wheel.unitWidth);
    // The wheels stand side by side with equal room around each.
    const int gap = std::max(0, kSheetWidth - used) / (int(m_wheels.size()) + 1);
    int x = gap;
    for (int i = 0; i < m_wheels.size(); ++i) {
        const Wheel& wheel = m_wheels.at(i);
        const int width = wheel.valueWidth + (wheel.unit.isEmpty() ? 0 : wheel.unitWidth);
        if (headed) {
            auto* heading = new Label(wheel.heading, this);
            heading->setObjectName(QStringLiteral("pickerSheetHeading%1").arg(i));
            heading->setGeometry(x, toolbarHeight, width, headingHeight);
            heading->setAlignment(Qt::AlignCenter);
            heading->setFont(StyleTokens::font(kHeadingPixels));
            m_headings.append(heading);
        }
        auto* picker = new PickerView(this);
        picker->setObjectName(QStringLiteral("pickerSheetWheel%1").arg(i));
        m_pickers.append(picker);
        picker->setDataSource(this);
        picker->setDelegate(this);
        picker->setGeometry(x, top, width, kPickerHeight);
        picker->reloadAllComponents();
        picker->selectRow(wheel.selectedRow, 0);
        x += width + gap;
    }
    resize(kSheetWidth, top + kPickerHeight);
}

void PickerSheet::setCancellable(bool cancellable)
{
    m_cancellable = cancellable;
    m_cancel->setVisible(cancellable && m_hasOverlayCancel);
}

QColor PickerSheet::overlayColor()
{
    return kOverlayColor;
}

void PickerSheet::applyButtonLook(Button* button, const ButtonLook& look)
{
    button->setGeometry(look.frame);
    button->setTitleColorFollowsTint(false);
    button->setBackgroundImage(look.image);
    button->setTitle(look.title);
    button->setTitleColor(look.titleColor);
    button->setTitleFont(StyleTokens::font(look.titlePixels));
    // A picture button has no plate behind its picture's rounded corners.
    button->setBackgroundColor(look.background.isValid() ? look.background : QColor(Qt::transparent));
    button->setCornerRadius(look.cornerRadius);
}

void PickerSheet::presentAsOverlay(const OverlayLayout& layout)
{
    m_presentation = Presentation::Overlay;
    setAutoFillBackground(false);
    m_toolbar->hide();
    setGeometry(0, 0, ScreenProfile::width, ScreenProfile::height());

    if (m_datePicker && !layout.pickerFrames.isEmpty())
        m_datePicker->setGeometry(layout.pickerFrames.first());
    for (int i = 0; i < m_pickers.size() && i < layout.pickerFrames.size(); ++i)
        m_pickers.at(i)->setGeometry(layout.pickerFrames.at(i));

    if (!layout.headingBox.isNull()) {
        auto* box = new Button(this);
        box->setObjectName(QStringLiteral("pickerSheetHeadingBox"));
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setGeometry(layout.headingBox);
        box->setBackgroundColor(Qt::white);
        box->setBorderColor(kHeadingBoxBorder);
        box->setBorderWidth(1);
        box->lower();
    }
    for (int i = 0; i < m_headings.size() && i < layout.headingFrames.size(); ++i) {
        m_headings.at(i)->setGeometry(layout.headingFrames.at(i));
        m_headings.at(i)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_headings.at(i)->raise();
    }

    m_cancel->setParent(this);
    m_done->setParent(this);
    m_hasOverlayCancel = !layout.cancel.frame.isNull();
    if (m_hasOverlayCancel)
        applyButtonLook(m_cancel, layout.cancel);
    applyButtonLook(m_done, layout.done);
    m_cancel->setVisible(m_cancellable && m_hasOverlayCancel);
    m_done->show();
}

void PickerSheet::closesWith(QObject* owner)
{
    if (owner)
        connect(owner, &QObject::destroyed, this, &PickerSheet::dismiss);
}

QString PickerSheet::title() const
{
    return m_title->text();
}

int PickerSheet::selectedRow(int wheel) const
{
    const PickerView* picker = m_pickers.value(wheel);
    return picker ? picker->selectedRow(0) : -1;
}

void PickerSheet::show()
{
    if (m_backdrop)
        return;
    const bool overlay = m_presentation == Presentation::Overlay;
    m_backdrop = new BackdropView(this, overlay ? BackdropView::CardPosition::AsPlaced : BackdropView::CardPosition::Bottom);
    m_backdrop->setObjectName(QStringLiteral("pickerSheetBackdrop"));
    if (overlay)
        m_backdrop->setDimColor(kOverlayColor);
    // A tap on the cover is taken here and not as a dismissal, so a cancel is always told.
    m_backdrop->setDismissesOnTapOutside(false);
    connect(m_backdrop, &BackdropView::tappedOutside, this, [this] {
        if (m_cancellable && m_presentation == Presentation::Card)
            cancelTapped();
    });
    connect(m_backdrop, &BackdropView::dismissed, this, &PickerSheet::closed);
    m_backdrop->show();
}

void PickerSheet::cancelTapped()
{
    if (m_closing)
        return;
    // The owner may close or delete the sheet from inside the signal.
    QPointer<PickerSheet> self(this);
    emit cancelled();
    if (self)
        dismiss();
}

void PickerSheet::dismiss()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_backdrop)
        m_backdrop->dismiss();
    else
        deleteLater();
}

int PickerSheet::numberOfComponents(PickerView* picker)
{
    const int wheel = wheelOf(picker);
    if (wheel < 0)
        return 0;
    return m_wheels.at(wheel).unit.isEmpty() ? 1 : 2;
}

int PickerSheet::numberOfRows(PickerView* picker, int component)
{
    const int wheel = wheelOf(picker);
    if (wheel < 0)
        return 0;
    return component == 0 ? int(m_wheels.at(wheel).rows.size()) : 1;
}

QString PickerSheet::titleForRow(PickerView* picker, int row, int component)
{
    const int wheel = wheelOf(picker);
    if (wheel < 0)
        return QString();
    const Wheel& w = m_wheels.at(wheel);
    return component == 0 ? w.rows.value(row) : w.unit;
}

int PickerSheet::widthForComponent(PickerView* picker, int component)
{
    const int wheel = wheelOf(picker);
    if (wheel < 0)
        return -1;
    return component == 0 ? m_wheels.at(wheel).valueWidth : m_wheels.at(wheel).unitWidth;
}
