/*
 * Builds the two station dialogs from one frame: the base constructor makes the titled group, an
 * empty table and an empty button row, and each derived constructor adds its buttons. Rows are
 * appended afterwards through AddNames or AddContact. Only the phone book's "Close" is connected
 * here; the other buttons are handed out through accessors or return values for the caller to
 * connect. The looks come from the style sheets at the top, set widget by widget.
 */
#include "StationDialogs.h"

#include "PlainText.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const kWindowStyle =
    "QDialog{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(217, 198, 175, 255), "
    "stop: 1 white); font: bold 10px;}";
const char *const kGroupStyle =
    "QGroupBox{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 white, stop: 0.5 #ac824c, "
    "stop: 1 #380202); border: 1px solid gray; border-radius: 5px;}";
const char *const kTitleStyle =
    "QLabel{font: bold 10px; color: white; background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "white, stop: 0.5 #ac824c, stop: 1 #380202); border: 1px solid #999999; border-top-left-radius: 5px; "
    "border-top-right-radius: 5px;}";
const char *const kTableStyle =
    "QTableWidget{selection-background-color: #E2B188; selection-color: black; color: black; border: 0px; "
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 white, stop: 1 #c3b097);}";
// The disabled state has a rule of its own, since the gradient and border set here replace the
// native look that would otherwise show it.
const char *const kButtonStyle =
    "QToolButton{border: 2px solid #ac824c; border-radius: 5px; background-color: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0 #380202, stop: 0.5 #ac824c, stop: 1 #380202); font: bold 11px; color: #f7f8e9;}"
    "QToolButton:disabled{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #AC824C, stop: 1 "
    "#FFF8DC); border: 2px solid rgb(188, 188, 188);}";
// Without a selector the rules apply to the widget they are set on, so one text serves both the
// picture label and the "Call" button.
const char *const kRowWidgetStyle =
    "border: 0px solid #380202; border-radius:0px; font: bold 10px; color: rgb(0, 0, 0);\n";

}

StationListDialog::StationListDialog(const QString &title, const QSize &minimumSize, const QList<int> &columnWidths)
{
    // Closing destroys the dialog, so it must be created with new, and pointers to it, its table
    // or its buttons must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(minimumSize);
    setStyleSheet(QString::fromLatin1(kWindowStyle));

    m_group = new QGroupBox(this);
    m_group->setMinimumHeight(120);
    m_group->setStyleSheet(QString::fromLatin1(kGroupStyle));
    m_title = new QLabel(title, m_group);
    m_title->setMinimumSize(200, 12);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QString::fromLatin1(kTitleStyle));
    // The width list also decides the number of columns: {250} gives one, {50, 140, 50} gives
    // three. Rows start at none.
    m_table = new QTableWidget(0, columnWidths.size(), m_group);
    for (int c = 0; c < columnWidths.size(); ++c)
        m_table->setColumnWidth(c, columnWidths.at(c));
    // With both headers hidden the user has no handle to drag, so columns and rows keep the sizes
    // set in code.
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    // Columns wider than the view are cut off with no bar to reach them, so the widths have to fit
    // the dialog: the phone book's add up to 240 in a minimum width of 300.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setContentsMargins(0, 5, 0, 5);
    // The cells show what the station reported; typing into them would change only the display.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setStyleSheet(QString::fromLatin1(kTableStyle));

    m_groupLayout = new QVBoxLayout(m_group);
    m_groupLayout->addWidget(m_title);
    m_groupLayout->addWidget(m_table);
    // Made without a parent; addLayout below hands it to the main layout, which then owns it.
    m_buttonRow = new QHBoxLayout;
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->addWidget(m_group);
    m_mainLayout->addLayout(m_buttonRow);
}

QToolButton *StationListDialog::addButton(const QString &text)
{
    auto *b = new QToolButton(this);
    b->setText(text);
    b->setMinimumSize(70, 30);
    b->setStyleSheet(QString::fromLatin1(kButtonStyle));
    // Buttons stand from left to right in the order of the calls.
    m_buttonRow->addWidget(b);
    return b;
}

CLoadConfigDetails::CLoadConfigDetails() : StationListDialog(QStringLiteral("Profiles"), QSize(250, 300), {250})
{
    m_load = addButton(QStringLiteral("Load"));
    m_delete = addButton(QStringLiteral("Delete"));
    m_cancel = addButton(QStringLiteral("Cancel"));
}

// Appends below the rows already there and filters no duplicates, so a second call with the same
// names lists them twice.
void CLoadConfigDetails::AddNames(const QStringList &names)
{
    for (const QString &name : names) {
        // The count before the insertion is the index of the new row: with 3 rows present the new
        // one is row 3.
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setRowHeight(row, 30);
        auto *item = new QTableWidgetItem(name);
        // Qt may show a tool tip as rich text when it looks like markup, while the cell shows its
        // text as it is. That is why only the tool tip passes through PlainText::Shown.
        item->setToolTip(PlainText::Shown(name));
        m_table->setItem(row, 0, item);
    }
}

CPhoneBookDetails::CPhoneBookDetails() : StationListDialog(QStringLiteral("Phone Book"), QSize(300, 300), {50, 140, 50})
{
    m_close = addButton(QStringLiteral("Close"));
    // Through WA_DeleteOnClose this click also destroys the dialog.
    connect(m_close, &QToolButton::clicked, this, &QDialog::close);
}

// The returned button belongs to the table and is not connected yet; the caller gives it its
// action.
QToolButton *CPhoneBookDetails::AddContact(const QByteArray &id, const QString &name)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setRowHeight(row, 30);
    auto *picture = new QLabel;
    picture->setPixmap(QPixmap(QStringLiteral(":images/Online.png")));
    picture->setStyleSheet(QString::fromLatin1(kRowWidgetStyle));
    // The table takes ownership of a cell widget, as it does of an item, so the label needs no
    // parent.
    m_table->setCellWidget(row, 0, picture);
    auto *item = new QTableWidgetItem(name);
    // The identifier in the tool tip tells apart contacts that share a name.
    item->setToolTip(PlainText::Shown(QString::fromLatin1(id)));
    m_table->setItem(row, 1, item);
    auto *call = new QToolButton;
    call->setText(QStringLiteral("Call"));
    call->setIcon(QIcon(QStringLiteral(":images/orviCall.png")));
    call->setIconSize(QSize(50, 30));
    // Lets one click handler serve all rows by reading the identifier from the button that sent
    // the signal. It is stored as a QString, so toLatin1 is the way back to the bytes.
    call->setProperty("OrviId", QString::fromLatin1(id));
    call->setStyleSheet(QString::fromLatin1(kRowWidgetStyle));
    m_table->setCellWidget(row, 2, call);
    return call;
}
