#pragma once

#include "platform/kit/ViewController.h"

class QLabel;

// Plays a film over the whole window, presented by the chat screen; "完成" or the film's end
// closes it.
class ChatVideoPlayerViewController : public ViewController
{
    Q_OBJECT
public:
    explicit ChatVideoPlayerViewController(const QString& path, QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void viewDidLoad() override;

private:
    void done();

    QString m_path;
};
