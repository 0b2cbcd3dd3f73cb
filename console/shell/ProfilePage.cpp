/*
 * Lays out the phonebook page by nesting three layouts: the search row in its group box, the
 * toolbar in the gadgets frame, and that frame above the contact table in the page. Each setLayout
 * call makes the widgets children of the layout's owner. The group box and the frame must have no
 * layout beforehand, as Qt refuses a second one.
 */
#include "ProfilePage.h"

#include "ui_MainWindow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ProfilePage::ProfilePage(QWidget* parent, Ui_MainWindow& form)
    : QWidget(parent)
{
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->addSpacing(0);
    searchRow->addWidget(form.searchLabel);
    searchRow->addWidget(form.searchTextTb);
    searchRow->addWidget(form.searchText);
    searchRow->addWidget(form.closeSearchTb);
    form.searchGroupBox->setLayout(searchRow);

    form.addContactTb->setIcon(QIcon(":/ORVI/Images/orviAddSample.png"));
    form.addContactTb->setIconSize(QSize(20, 20));
    form.addContactTb->setToolTip("Add a contact");

    auto* toolbar = new QHBoxLayout;
    toolbar->addWidget(form.addContactTb);
    toolbar->addWidget(form.qAddFromGroupBox);
    toolbar->addWidget(form.searchGroupBox);
    toolbar->setContentsMargins(5, 0, 5, 0);
    toolbar->addSpacing(1);
    form.phoneBookGadgetsFrame->setLayout(toolbar);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(form.phoneBookGadgetsFrame);
    column->addWidget(form.qPhonebookTable);
    setLayout(column);
}
