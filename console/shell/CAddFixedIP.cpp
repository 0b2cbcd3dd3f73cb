/*
 * Builds a small modal form for a contact's address, port, name and local interface, and leaves
 * reading and checking the entries to the code that opens it. The constructor creates the
 * controls, pairs each with its label in a row, stacks the rows and then fills the interface list
 * from a hook. The list is sized last, because its width depends on the finished rows and on its
 * entries. No signal is connected here: the buttons and fields are public members for the opener
 * to use.
 */
#include "CAddFixedIP.h"

#include "NumberText.h"
#include "PlainText.h"
#include "ShellHooks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *const kButtonStyle =
    "QPushButton{border: 1px solid gray; font: bold 10px; color: gray; border-radius:5px; background-color: "
    "qlineargradient(spread:pad, x1:1, y1:0.057, x2:1, y2:0.955, stop:0 rgba(163, 195, 223, 255), "
    "stop:0.482955 rgba(255, 255, 255, 255), stop:1 rgba(180, 207, 230, 255));} QPushButton:pressed {"
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);}";
const char *const kLabelStyle = "border: 0px solid #380202; font: bold 10px; color: rgb(0, 0, 0)";
const char *const kEditStyle = "border:1px solid #380202;background-color: white;font: 11px;color: rgb(0, 0, 0);";

// The alignments keep both widgets at their preferred width instead of stretching them over the
// row. The returned layout has no parent until it is added to the main layout.
QHBoxLayout *row(QWidget *left, QWidget *right)
{
    auto *r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(10);
    r->addWidget(left, 0, Qt::AlignRight);
    r->addWidget(right, 0, Qt::AlignLeft);
    return r;
}
}

CAddFixedIP::CAddFixedIP()
{
    setModal(true);
    // Equal limits pin the size. ShowNamesWhole takes maximumWidth() as the dialog's real width,
    // so the two must stay equal.
    setMinimumSize(200, 200);
    setMaximumSize(200, 200);
    setWindowTitle(QStringLiteral("ORVI"));
    setWindowIcon(QIcon(QStringLiteral(":/ORVI/Images/orviIcon.png")));

    m_pAddButton = new QPushButton(QStringLiteral("Add"), this);
    m_pCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton *b : {m_pAddButton, m_pCancelButton}) {
        b->setMinimumSize(70, 25);
        b->setMaximumSize(70, 25);
        b->setStyleSheet(kButtonStyle);
    }

    m_pFixedIPLabel = new QLabel(QStringLiteral("Fixed IP"), this);
    m_pPortLabel = new QLabel(QStringLiteral("Port"), this);
    m_pNameLabel = new QLabel(QStringLiteral("Name"), this);
    m_pInterfaceLabel = new QLabel(QStringLiteral("Interface Name"), this);
    for (QLabel *l : {m_pFixedIPLabel, m_pPortLabel, m_pNameLabel, m_pInterfaceLabel})
        l->setStyleSheet(kLabelStyle);

    m_pErrorLine = new QLabel(this);
    m_pErrorLine->hide();
    m_pErrorLine->setText(QStringLiteral("Invalid Entry!!!"));
    m_pErrorLine->setStyleSheet("border: 0px solid #380202; font: 10px; color: red");

    m_pIPEdit = new QLineEdit(this);
    m_pPortEdit = new QLineEdit(this);
    m_pNameEdit = new QLineEdit(this);
    m_pInterfaceList = new QComboBox(this);
    m_pIPEdit->setStyleSheet(kEditStyle);
    m_pPortEdit->setStyleSheet(kEditStyle);
    m_pNameEdit->setStyleSheet(kEditStyle);
    m_pInterfaceList->setStyleSheet(kEditStyle);
    // Refuses a digit that would pass 9999: after 1234, a typed 5 is not taken. An empty field
    // counts as unfinished rather than wrong, so the opener can still find it empty.
    m_pPortValidator = new QIntValidator(0, 9999, this);
    m_pPortValidator->setLocale(NumberText::EntryConventions());
    m_pPortEdit->setValidator(m_pPortValidator);

    m_pButtonRow = row(m_pAddButton, m_pCancelButton);
    m_pIPRow = row(m_pFixedIPLabel, m_pIPEdit);
    m_pPortRow = row(m_pPortLabel, m_pPortEdit);
    m_pNameRow = row(m_pNameLabel, m_pNameEdit);
    m_pInterfaceRow = row(m_pInterfaceLabel, m_pInterfaceList);

    m_pMainLayout = new QVBoxLayout;
    m_pMainLayout->addLayout(m_pIPRow);
    m_pMainLayout->addLayout(m_pPortRow);
    m_pMainLayout->addLayout(m_pNameRow);
    m_pMainLayout->addLayout(m_pInterfaceRow);
    m_pMainLayout->addLayout(m_pButtonRow);
    m_pMainLayout->addWidget(m_pErrorLine);
    m_pMainLayout->setSpacing(15);
    setLayout(m_pMainLayout);

    // Hidden widgets take no room in a layout, so the name row closes up. Tab passes over the
    // field while it is hidden, although it stays in the order set below.
    m_pNameLabel->hide();
    m_pNameEdit->hide();

    setTabOrder(m_pIPEdit, m_pPortEdit);
    setTabOrder(m_pPortEdit, m_pNameEdit);
    setTabOrder(m_pNameEdit, m_pInterfaceList);
    setTabOrder(m_pInterfaceList, m_pAddButton);
    setTabOrder(m_pAddButton, m_pCancelButton);

    // Without an installed hook the list stays empty. Row i is entry i of the hook's result, which
    // is read once, here.
    if (ShellHooks::NetworkInterfaces) {
        const auto interfaces = ShellHooks::NetworkInterfaces();
        for (int i = 0; i < interfaces.size(); ++i) {
            m_pInterfaceList->insertItem(i, interfaces[i].second);
            m_pInterfaceList->setItemData(i, PlainText::Shown(interfaces[i].first), Qt::ToolTipRole);
        }
    }
    ShowNamesWhole();
}

void CAddFixedIP::ShowNamesWhole()
{
    // The width the style sheet's sizing asks for leaves the interface list's
    // own text inset out and cuts a name's last letters: the list takes the
    // room its row leaves beside the label, which holds any name the dialog
    // can show. Its open list is as wide as its longest name needs.
    for (QWidget *w : {static_cast<QWidget *>(m_pInterfaceLabel), static_cast<QWidget *>(m_pInterfaceList)})
        w->ensurePolished();
    int left = 0;
    int right = 0;
    m_pMainLayout->getContentsMargins(&left, nullptr, &right, nullptr);
    // With margins of 9 on each side and a label 80 wide, 200 - 9 - 9 - 10 - 80 leaves 92 pixels.
    // A very wide label would make this negative, hence the floor of 0 below.
    const int room = maximumWidth() - left - right - m_pInterfaceRow->spacing() - m_pInterfaceLabel->sizeHint().width();
    m_pInterfaceList->setMinimumWidth(qMax(0, room));
    QAbstractItemView *open = m_pInterfaceList->view();
    open->setMinimumWidth(open->sizeHintForColumn(0) + 2 * open->frameWidth());
}

// Every widget, layout and the validator belong to the dialog and go with it.
CAddFixedIP::~CAddFixedIP() = default;
