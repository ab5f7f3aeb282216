#include "diet/submissions/SubmissionFormRows.h"

#include "diet/submissions/TappableLabel.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QFontMetrics>
#include <QLabel>

namespace SubmissionFormRows {

QColor rowColor()
{
    return QColor(240, 240, 240);
}

QColor hintColor()
{
    return QColor(204, 204, 204);
}

QColor nameColor()
{
    return QColor(128, 128, 128);
}

QWidget* addRow(QWidget* parent, const QString& objectName)
{
    QWidget* row = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, rowHeight), rowColor(), parent);
    row->setObjectName(objectName);
    return row;
}

void addRequiredSign(QWidget* row)
{
    ImageView* mark = CommonHelp::createImageViewWithFrame(QRectF(9, 13.5, 8, 8),
                                                           QStringLiteral("dietAndSport_common_required.png"), row);
    mark->setObjectName(QStringLiteral("requiredSign"));
}

QLabel* addTitle(QWidget* row, const QString& title)
{
    return CommonHelp::createLabelWithFrame(QRectF(20, 0, 80, rowHeight), title, Qt::black, AppFont::font(15), row);
}

TappableLabel* addValueLabel(QWidget* row, const QString& hint, int width, const QString& objectName)
{
    auto* label = new TappableLabel(row);
    label->setObjectName(objectName);
    label->setGeometry(100, 0, width, rowHeight);
    label->setFont(AppFont::font(15));
    showHint(label, hint);
    label->show();
    return label;
}

ImageView* addArrow(QWidget* row, const QString& imageName)
{
    return CommonHelp::createImageViewWithFrame(QRectF(280, 7, 21, 21), imageName, row);
}

QWidget* addLine(QWidget* row, int x, int y)
{
    return CommonHelp::createViewWithFrame(QRectF(x, y, 320 - x, 1.5), QColor(220, 220, 220), row);
}

QLabel* addExplainBlock(QWidget* parent, int height, int pixels, const QString& text, const QColor& background)
{
    QWidget* block = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, height), background, parent);
    block->setObjectName(QStringLiteral("explainBlock"));
    QLabel* label = CommonHelp::createLabelWithFrame(QRectF(10, 5, 300, height - 10), text, Qt::black,
                                                     AppFont::font(pixels), block);
    label->setObjectName(QStringLiteral("explainLabel"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

TextView* addTextView(QWidget* row, const QString& hint, const QString& objectName, int y)
{
    auto* view = new TextView(row);
    view->setObjectName(objectName);
    view->setGeometry(100, y, 180, rowHeight - y);
    view->setFont(AppFont::font(15));
    view->setPlaceholder(hint, hintColor());
    view->setFrameShape(QFrame::NoFrame);
    view->document()->setDocumentMargin(8);
    view->setStyleSheet(QStringLiteral("background: transparent;"));
    setTextColor(view, Qt::black);
    view->show();
    return view;
}

int textSectionHeight(const TextView* view)
{
    if (view->text().isEmpty())
        return rowHeight;
    const QFontMetrics metrics(view->font());
    const QRect box = metrics.boundingRect(QRect(0, 0, view->width() - 16, 100000), Qt::TextWordWrap, view->text());
    return box.height() + rowHeight;
}

TextField* addHeatField(QWidget* row, int width, const QColor& cursor)
{
    auto* field = new TextField(row);
    field->setObjectName(QStringLiteral("heatTextField"));
    field->setGeometry(100, 0, width, rowHeight);
    field->setFont(AppFont::font(15));
    field->setKeyboardType(TextField::KeyboardType::NumberPad);
    field->setPlaceholder(QStringLiteral("填写热量"), hintColor());
    field->setClearButtonEnabled(true);
    field->setCursorColor(cursor);
    field->show();
    return field;
}

Switch* addShowNameSwitch(QWidget* row, int switchY)
{
    CommonHelp::createLabelWithFrame(QRectF(20, 0, 150, rowHeight), QStringLiteral("是否标注您的名称"), Qt::black,
                                     AppFont::font(15), row);
    auto* toggle = new Switch(row);
    toggle->setObjectName(QStringLiteral("signYourNameSwitch"));
    toggle->setGeometry(250, switchY, 51, 31);
    toggle->show();
    return toggle;
}

Button* addFormButton(QWidget* parent, int x, bool upload, const QString& objectName)
{
    auto* button = CommonHelp::createButtonWithFrameAndTitle(
        QRectF(x, 0, 120, 40), upload ? QStringLiteral("上传") : QStringLiteral("保存"), QString(), nullptr, nullptr,
        parent);
    button->setObjectName(objectName);
    button->setBackgroundColor(upload ? QColor(255, 102, 102) : rowColor());
    button->setTitleColor(upload ? Qt::white : Qt::black);
    button->setTitleFont(AppFont::font(17));
    button->setCornerRadius(5);
    return button;
}

QString saveFailedText()
{
    return QStringLiteral("保存失败，请重试！");
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette colors = widget->palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::Text, color);
    widget->setPalette(colors);
}

void showHint(QLabel* label, const QString& hint)
{
    label->setText(hint);
    setTextColor(label, hintColor());
}

void showValue(QLabel* label, const QString& value)
{
    label->setText(value);
    setTextColor(label, Qt::black);
}

} // namespace SubmissionFormRows
