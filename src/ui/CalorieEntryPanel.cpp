#include "ui/CalorieEntryPanel.h"

#include "platform/foundation/NumberText.h"
#include "platform/kit/BackdropView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

constexpr int kCardWidth = 280;
constexpr int kCardHeight = 210;

} // namespace

CalorieEntryPanel::CalorieEntryPanel(const QString& title, bool withDelete) : m_unit(EnergyText::preferredUnit())
{
    setObjectName(QStringLiteral("calorieEntryPanel"));
    resize(kCardWidth, kCardHeight);
    build(title, withDelete);
}

QLabel* CalorieEntryPanel::label(const QRect& frame, const QString& text, int size)
{
    return CommonHelp::createLabelWithFrame(frame, text, Qt::black, AppFont::font(size), this);
}

TextField* CalorieEntryPanel::field(const QRect& frame, const QString& name)
{
    CommonHelp::createImageViewWithFrame(QRectF(frame.x(), frame.bottom() + 1, frame.width(), 5),
                                         QStringLiteral("common_showView_searchBox.png"), this);
    auto* field = new TextField(this);
    field->setObjectName(name);
    field->setGeometry(frame);
    field->setAlignment(Qt::AlignCenter);
    field->setFont(AppFont::font(15));
    field->setCursorColor(ThemeColor::gloablTextColor());
    field->setClearButtonEnabled(true);
    return field;
}

void CalorieEntryPanel::build(const QString& title, bool withDelete)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto* strip = CommonHelp::createImageViewWithFrame(QRectF(0, 0, kCardWidth, 44), QString(), this);
    strip->setImage(ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(QStringLiteral("common_showView_title.png")),
                                                     ThemeColor::gloablTextColor()));
    QLabel* heading = CommonHelp::createLabelWithFrame(QRectF(40, 0, kCardWidth - 80, 44), title, Qt::white,
                                                       AppFont::font(20), this);
    heading->setObjectName(QStringLiteral("panelTitle"));
    heading->setAlignment(Qt::AlignCenter);
    if (withDelete) {
        Button* remove = CommonHelp::createButtonWithFrameAndImageName(
            QRectF(kCardWidth - 44, 0, 44, 44), QStringLiteral("dietAndSports_main_quickAddDelete.png"),
            [this] {
                if (onDelete)
                    onDelete();
            },
            this, this);
        remove->setObjectName(QStringLiteral("deleteButton"));
        remove->setAdjustsImageWhenHighlighted(false);
    }

    label(QRect(20, 64, 60, 20), QStringLiteral("名称"), 14);
    m_name = field(QRect(100, 64, 110, 20), QStringLiteral("nameField"));
    label(QRect(20, 104, 60, 20), QStringLiteral("总热量"), 14);
    m_energy = field(QRect(100, 104, 110, 20), QStringLiteral("energyField"));
    // The decimal pad: a typed fraction is read up to its point.
    m_energy->setKeyboardType(TextField::KeyboardType::DecimalPad);
    QLabel* unit = label(QRect(216, 104, 50, 20), EnergyText::unitName(m_unit), 13);
    unit->setObjectName(QStringLiteral("energyUnitLabel"));
    m_kilojoule = field(QRect(100, 141, 110, 20), QStringLiteral("kilojouleField"));
    m_kilojoule->setKeyboardType(TextField::KeyboardType::NumberPad);
    label(QRect(216, 141, 50, 20), QStringLiteral("kj"), 13)->setObjectName(QStringLiteral("kilojouleUnitLabel"));
    connect(m_energy, &TextField::textEdited, this, [this] { energyEdited(m_energy); });
    connect(m_kilojoule, &TextField::textEdited, this, [this] { energyEdited(m_kilojoule); });

    const QColor rule(223, 223, 223);
    CommonHelp::createViewWithFrame(QRectF(0, 168, kCardWidth, 1), rule, this);
    CommonHelp::createViewWithFrame(QRectF(kCardWidth / 2.0, 169, 1, kCardHeight - 169), rule, this);
    Button* cancel = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, 169, kCardWidth / 2.0, kCardHeight - 169),
                                                               QStringLiteral("取消"), QString(),
                                                               [this] {
                                                                   if (onCancel)
                                                                       onCancel();
                                                               },
                                                               this, this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    Button* confirm = CommonHelp::createButtonWithFrameAndTitle(
        QRectF(kCardWidth / 2.0 + 1, 169, kCardWidth / 2.0 - 1, kCardHeight - 169), QStringLiteral("确定"), QString(),
        [this] {
            if (onConfirm)
                onConfirm();
        },
        this, this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    for (Button* button : {cancel, confirm}) {
        button->setTitleColor(Qt::black);
        button->setTitleFont(AppFont::font(15));
    }
}

void CalorieEntryPanel::show()
{
    m_backdrop = new BackdropView(this, BackdropView::CardPosition::Centre);
    m_backdrop->setObjectName(QStringLiteral("calorieEntryBackdrop"));
    m_backdrop->setDimColor(QColor(50, 50, 50, 178));
    connect(m_backdrop, &BackdropView::tappedOutside, this, [this] { lower(); });
    m_backdrop->show();
}

void CalorieEntryPanel::close()
{
    if (m_backdrop)
        m_backdrop->dismiss(false);
}

void CalorieEntryPanel::fill(const QString& name, int kcal)
{
    m_name->setText(name);
    const QString kilojoules = EnergyText::value(kcal, EnergyUnit::Kilojoules);
    m_kilojoule->setText(kilojoules);
    m_energy->setText(EnergyText::value(kcal, m_unit));
}

QString CalorieEntryPanel::name() const
{
    return m_name->text();
}

QString CalorieEntryPanel::energyText() const
{
    return m_energy->text();
}

int CalorieEntryPanel::typedKcal() const
{
    const int typed = NumberText::intValue(m_energy->text());
    if (m_unit == EnergyUnit::Kilojoules)
        return NumberText::intValue(NumberText::noDecimals(typed / 4.185));
    return typed;
}

QString CalorieEntryPanel::inputRefusal() const
{
    if (m_name->text().isEmpty())
        return QStringLiteral("请输入名称！");
    if (m_energy->text().isEmpty())
        return QStringLiteral("请输入热量值！");
    if (NumberText::intValue(m_energy->text()) == 0)
        return QStringLiteral("热量值不能为0！");
    return QString();
}

void CalorieEntryPanel::energyEdited(TextField* edited)
{
    if (edited->text().size() >= 5) {
        CommonHelp::alertWithMessage(QStringLiteral("输入热量值不能超过1万！"));
        edited->setText(edited->text().left(4));
    }
    const int typed = NumberText::intValue(edited->text());
    if (m_unit == EnergyUnit::Kilojoules) {
        // Both fields hold kilojoules then: the mirror shows the same value.
        (edited == m_energy ? m_kilojoule : m_energy)->setText(NumberText::integer(typed));
        return;
    }
    if (edited == m_energy)
        m_kilojoule->setText(NumberText::noDecimals(typed * 4.185));
    else
        m_energy->setText(NumberText::noDecimals(typed / 4.185));
}

void CalorieEntryPanel::lower()
{
    for (TextField* field : {m_energy, m_kilojoule, m_name})
        field->clearFocus();
}
