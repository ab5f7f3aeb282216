#include "diet/submissions/SubmissionPickerPanel.h"

#include "diet/submissions/SubmissionFormRows.h"
#include "platform/kit/Button.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

QColor pickerPanelTint(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

Button* pickerPanelButton(QWidget* panel, int x, const QString& title, const QColor& color, const char* name)
{
    auto* button = CommonHelp::createButtonWithFrameAndTitle(QRectF(x, 200, 100, 35), title, QString(), nullptr,
                                                             nullptr, panel);
    button->setObjectName(QLatin1String(name));
    button->setBackgroundColor(color);
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(15));
    button->setCornerRadius(5);
    return button;
}

} // namespace

SubmissionPickerPanel::SubmissionPickerPanel(QWidget* scrollContent) : QWidget(scrollContent)
{
    setObjectName(QStringLiteral("pickerPanel"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(230, 230, 230));
    setPalette(colors);
    QWidget* bar = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 30),
                                                   pickerPanelTint(ThemeColor::gloablTextColor(), 0.4), this);
    m_title = CommonHelp::createLabelWithFrame(QRectF(20, 0, 280, 30), QString(), Qt::white, AppFont::font(15), bar);
    m_title->setObjectName(QStringLiteral("pickTitleLabel"));
    m_picker = new PickerView(this);
    m_picker->setObjectName(QStringLiteral("pickView"));
    m_picker->setGeometry(10, 30, 300, 160);
    m_picker->setDataSource(this);
    m_picker->setDelegate(this);
    m_cancel = pickerPanelButton(this, 40, QStringLiteral("取消"), pickerPanelTint(QColor(8, 152, 255), 0.5), "pickCancelButton");
    m_sure = pickerPanelButton(this, 180, QStringLiteral("确定"), QColor(255, 102, 102), "pickSureButton");
    connect(m_cancel, &QAbstractButton::clicked, this, &SubmissionPickerPanel::cancelTapped);
    connect(m_sure, &QAbstractButton::clicked, this, &SubmissionPickerPanel::sureTapped);
}

void SubmissionPickerPanel::show(const QString& title, const QStringList& rows, int top, const QList<QColor>& colours,
                                 const QStringList& imageNames)
{
    m_title->setText(title);
    m_rows = rows;
    m_colours = colours;
    m_imageNames = imageNames;
    m_picker->reloadAllComponents();
    setGeometry(0, top, 320, height);
    raise();
    QWidget::show();
}

QImage SubmissionPickerPanel::imageForRow(PickerView*, int row, int)
{
    const QString name = m_imageNames.value(row);
    return name.isEmpty() ? QImage() : ImageLibrary::imageNamed(name);
}

QString SubmissionPickerPanel::title() const
{
    return m_title->text();
}

int SubmissionPickerPanel::chosenRow() const
{
    if (m_rows.isEmpty())
        return -1;
    const int row = m_picker->selectedRow(0);
    return row >= 0 && row < m_rows.size() ? row : -1;
}
