#pragma once
#include <QTableWidget>

// The table of the main window's icon strips. A local file dropped on it goes to
// the main window's drop dispatcher with the table's object name.
class IconsTableForCalls : public QTableWidget
{
public:
    explicit IconsTableForCalls(QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
