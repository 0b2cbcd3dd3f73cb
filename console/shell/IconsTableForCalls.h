#pragma once
#include <QTableWidget>

// Table of the main window's icon strips (calls, chats and two panels). A local
// file dropped on it is sent through the main window: the target is chosen by
// the table's object name ("callsTable", "chatsTable", anything else).
class IconsTableForCalls : public QTableWidget
{
public:
    explicit IconsTableForCalls(QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
