#pragma once

#include <QWidget>

class QTimer;

// The busy overlay: a dark rounded square with a spinning indicator, centred on the view it is
// shown on. It covers that view so taps do not reach what lies below.
class ProgressHUD : public QWidget
{
    Q_OBJECT
public:
    static ProgressHUD* showHUDAddedTo(QWidget* view, bool animated);
    // With a line of text under the spinner.
    static ProgressHUD* showHUDAddedTo(QWidget* view, bool animated, const QString& labelText);
    QString labelText() const { return m_labelText; }
    // Hides and removes the newest overlay on the view; false when there is none.
    static bool hideHUDForView(QWidget* view, bool animated);
    static ProgressHUD* HUDForView(QWidget* view);

    int spinnerStep() const { return m_step; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit ProgressHUD(QWidget* view);

    QTimer* m_timer;
    int m_step = 0;
    QString m_labelText;
};
