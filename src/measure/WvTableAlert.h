#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <optional>
#include <stdexcept>

class Button;
class ImageView;
class QLabel;
class QTimer;
class TableView;

// An alert that asks who has just been weighed: the weighed value, a grid of the people on the
// phone and a cancel button counting down from 10. A tap on a person makes them the current user
// (ending visitor mode) and closes the alert; after the countdown it closes by itself. Whoever
// shows it learns the outcome through the two blocks.
class WvTableAlert : public QWidget
{
    Q_OBJECT
public:
    // Called with 0 when shown; the weighed value in kg.
    using RowsBlock = std::function<double(int)>;
    // Called once while the alert is built; the local row ids of the people to offer.
    using CellsBlock = std::function<QStringList(WvTableAlert* alert, std::optional<int> position)>;
    using SelectionBlock = std::function<void(unsigned int position)>;
    using CompletionBlock = std::function<void()>;

    // A grid cell: round head image, registered sign and name.
    class Cell : public QWidget
    {
    public:
        explicit Cell(QWidget* parent = nullptr);
        ImageView* backView;
        ImageView* headView;
        ImageView* userImageView;
        ImageView* registeredImageView;
        QLabel* label;
        ImageView* deleteimg;
    };

    // Missing blocks throw std::invalid_argument "rowsBlock and cellsBlock Error".
    static WvTableAlert* tableAlertWithTitle(const QString& title, const QString& cancelButtonTitle,
                                             RowsBlock numberOfRows, CellsBlock cells);
    WvTableAlert(const QString& title, const QString& cancelButtonTitle, RowsBlock numberOfRows, CellsBlock cells);
    ~WvTableAlert() override;

    void configureSelectionBlock(SelectionBlock selection, CompletionBlock completion);
    void show();
    void dismissTableAlert();
    // The person entries for these local row ids, in order.
    void AllUserDicToArray(const QStringList& ids);
    // A tap on the person at that position of the grid.
    void tapUser(int position);
    void tickDown();

    double height() const { return m_height; }
    // Never below 60.
    void setHeight(double height);

    QString title() const { return m_title; }
    QString cancelButtonTitle() const { return m_cancelButtonTitle; }
    const QVariantList& dataSource() const { return m_dataSource; }
    bool cellSelected() const { return m_cellSelected; }
    void setCellSelected(bool selected) { m_cellSelected = selected; }
    int labelCurrentTimeTitle() const { return m_labelCurrentTimeTitle; }
    QTimer* timer() const { return m_timer; }
    Button* cancelButton() const { return m_cancelButton; }
    QWidget* alertBg() const { return m_alertBg; }
    // The cell of entry 2r + c, once shown.
    Cell* cellAt(int row, int column) const;

private:
    void createBackgroundView();
    void buildGrid();

    QString m_title;
    QString m_cancelButtonTitle;
    RowsBlock m_numberOfRows;
    CellsBlock m_cells;
    SelectionBlock m_selectionBlock;
    CompletionBlock m_completionBlock;
    double m_height = 60;
    QVariantList m_dataSource;
    bool m_cellSelected = false;
    int m_labelCurrentTimeTitle = 10;
    QTimer* m_timer = nullptr;
    QWidget* m_alertBg = nullptr;
    QLabel* m_titleLabel = nullptr;
    Button* m_cancelButton = nullptr;
    QWidget* m_table = nullptr;
    QList<Cell*> m_gridCells;
    bool m_dismissed = false;
};
