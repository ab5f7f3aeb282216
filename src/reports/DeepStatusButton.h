#pragma once

#include <QWidget>

class ImageView;
class QLabel;

// A verdict of the deep assessment shown as a disc with a word on it: untouched for a low
// verdict, green when normal, red when too much. Before a verdict it shows the bare disc.
class DeepStatusButton : public QWidget
{
    Q_OBJECT
public:
    // `lowWord` and `highWord` name the two ends ("缺乏" and "过量" for most, "低" for the
    // metabolism, "高" for the body age).
    DeepStatusButton(const QString& lowWord, const QString& highWord, QWidget* parent = nullptr);

    // 0 low, 1 normal, 2 high; any other type leaves the disc as it is.
    void setStatus(int type);

    QString title() const;
    ImageView* disc() const { return m_disc; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_lowWord;
    QString m_highWord;
    ImageView* m_disc = nullptr;
    QLabel* m_title = nullptr;
};
