#pragma once
#include <QWidget>

class Ui_MainWindow;

// First page of the phone area: the phonebook toolbar (add button, add-from
// choice, search row) above the contact table. Building it moves those widgets
// of the main window form out of the phonebook frame into this page.
class ProfilePage : public QWidget
{
public:
    ProfilePage(QWidget* parent, Ui_MainWindow& form);
};
