#pragma once

#include "ui/QuenvarBaseViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

class AlertView;
class Button;
class ImageView;
class QLabel;
class QLineEdit;
class QTimer;
class VermlockViewControllerDelegate;

enum VermlockAction { VermlockActionSet = 0, VermlockActionEnter = 1, VermlockActionChange = 2 };

// The app's passcode screen: set a new passcode (typed twice), enter it to get past the lock, or
// change it (the current one, then the new one twice). Four boxes take four digits; the fourth
// completes the entry. The stored passcode is a salted hash, so entries are checked against it,
// never compared as typed; wrong entries are counted and, after a few, slowed down. Outcomes go
// to the delegate.
class VermlockViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    // initForAction: the title and prompts of the action; enter and change also read the
    // stored passcode to check against.
    explicit VermlockViewController(int action, QWidget* parent = nullptr);
    ~VermlockViewController() override;

    int action() const { return m_action; }
    VermlockViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned; it outlives the screen.
    void setDelegate(VermlockViewControllerDelegate* delegate) { m_delegate = delegate; }
    bool simple() const { return m_simple; }
    void setSimple(bool simple) { m_simple = simple; }
    QString passcode() const { return m_passcode; }
    void setPasscode(const QString& passcode) { m_passcode = passcode; }
    QString alternativePasscode() const { return m_alternativePasscode; }
    void setAlternativePasscode(const QString& passcode) { m_alternativePasscode = passcode; }
    int failedAttempts() const { return m_failedAttempts; }
    void setFailedAttempts(int attempts) { m_failedAttempts = attempts; }
    QString enterPrompt() const { return m_enterPrompt; }
    void setEnterPrompt(const QString& prompt) { m_enterPrompt = prompt; }
    QString confirmPrompt() const { return m_confirmPrompt; }
    void setConfirmPrompt(const QString& prompt) { m_confirmPrompt = prompt; }
    QString changePrompt() const { return m_changePrompt; }
    void setChangePrompt(const QString& prompt) { m_changePrompt = prompt; }
    QString message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }
    void setBackgroundView(QWidget* view) { m_backgroundView = view; }

    int phase() const { return m_phase; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void cancel();
    void backToChoice();
    void showScreenForPhase(int phase, bool animated);
    void passcodeChanged();
    void handleCompleteField();
    void handleFailedAttempt();
    void resetFailedAttempts();
    void showFailedAttempts();
    void passwordForget();

    // The views, for the screen's owner and tests.
    QWidget* contentView() const { return m_contentView; }
    QLabel* promptLabel() const { return m_promptLabel; }
    QLabel* messageLabel() const { return m_messageLabel; }
    ImageView* failedImageView() const { return m_failedImageView; }
    QLabel* failedAttemptsLabel() const { return m_failedAttemptsLabel; }
    QLineEdit* passcodeTextField() const { return m_passcodeTextField; }
    QList<ImageView*> digitImageViews() const { return m_digitImageViews; }
    Button* forgetButton() const { return m_forgetBtn; }

    // The localisation key of each text.
    static QString textFor(const char* key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes the keys back once the alert that took them has gone.
    void watchAlert(AlertView* alert);
    void buildView();
    void buildPasscodeRow();
    bool isSetMode() const;
    QString promptForPhase(int phase) const;
    // A stored hash is checked as such; an entry typed on this screen is compared as text.
    static bool entryMatches(const QString& entry, const QString& reference);
    bool refuseWhileThrottled();
    void showThrottleWait(int seconds);
    QString failureText() const;
    void layoutFailureBanner();
    void slideToPhase(int direction);

    int m_action;
    VermlockViewControllerDelegate* m_delegate = nullptr;
    bool m_simple = true;
    QString m_passcode;
    QString m_alternativePasscode;
    int m_failedAttempts = 0;
    QString m_enterPrompt;
    QString m_confirmPrompt;
    QString m_changePrompt;
    QString m_message;
    QPointer<QWidget> m_backgroundView;
    int m_phase = 0;
    bool m_keepsKeyboard = true;

    QWidget* m_contentView = nullptr;
    QWidget* m_passcodeRow = nullptr;
    QLabel* m_promptLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    ImageView* m_failedImageView = nullptr;
    QLabel* m_failedAttemptsLabel = nullptr;
    QLineEdit* m_passcodeTextField = nullptr;
    QList<ImageView*> m_digitImageViews;
    QPointer<QLabel> m_snapshotImageView;
    Button* m_forgetBtn = nullptr;
    QTimer* m_throttleTimer = nullptr;
};
