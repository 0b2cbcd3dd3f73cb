/*
 * Builds the about box and manages its life through a pointer the caller owns. OpenAboutOrvi
 * creates and shows it, a click on OK runs the caller's function, and CloseAboutOrvi closes the
 * box and clears the pointer. The box does not close itself on OK, so the caller's function has to
 * lead to CloseAboutOrvi. The visible text is written by resizeEvent, not by the constructor.
 */
#include "AboutOrvi.h"

#include "TraceLog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
// The dialog's own sheet has no selector and so reaches its children too; this one takes the
// gradient and the light text colour off the labels.
const char *const kLabelStyle = "border: 0px solid #380202; font: bold 11px; color: rgb(0, 0, 0);background-color:none;";
}

AboutOrvi::AboutOrvi()
{
    setModal(true);
    setWindowTitle(QStringLiteral("ORVI"));
    setWindowIcon(QIcon(QStringLiteral(":/ORVI/Images/orviIcon.png")));
    setStyleSheet("border: 0px solid #380202;background-color: qlineargradient(spread:pad, x1:1, y1:0.057, x2:1, "
                  "y2:0.955, stop:0.409091 rgba(255, 255, 255, 255), stop:0.903409 rgba(212, 215, 221, 255));"
                  "font: bold 10px;color:#f7f8e9; border-top-left-radius: 0px;");
    setMinimumSize(430, 96);

    m_pLogoLabel = new QLabel(this);
    m_pLogoLabel->setPixmap(QPixmap(QStringLiteral(":/ORVI/Images/logo.png")));
    m_pLogoLabel->setStyleSheet(kLabelStyle);
    m_pLogoLabel->setMinimumSize(100, 40);

    m_pTextLabel = new QLabel(this);
    // Stands only until the first resizeEvent, which Qt delivers before the box appears.
    m_pTextLabel->setText(QStringLiteral("hi"));
    m_pTextLabel->setStyleSheet(kLabelStyle);
    m_pTextLabel->setMinimumSize(201, 41);

    m_pOkButton = new QPushButton(this);
    m_pOkButton->setText(QStringLiteral("OK"));
    m_pOkButton->setStyleSheet(
        "QPushButton{border: 1px solid gray; font: bold 10px; color: gray; border-radius:5px; background-color: "
        "qlineargradient(spread:pad, x1:1, y1:0.057, x2:1, y2:0.955, stop:0 rgba(163, 195, 223, 255), "
        "stop:0.482955 rgba(255, 255, 255, 255), stop:1 rgba(180, 207, 230, 255));} QPushButton:pressed {"
        "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);}");
    m_pOkButton->setMinimumSize(70, 25);
    m_pOkButton->setMaximumSize(70, 25);

    m_pTopRow = new QHBoxLayout;
    m_pTopRow->addWidget(m_pLogoLabel);
    m_pTopRow->addWidget(m_pTextLabel);
    m_pMainLayout = new QVBoxLayout;
    m_pMainLayout->addLayout(m_pTopRow);
    m_pMainLayout->addWidget(m_pOkButton, 0, Qt::AlignCenter);
    // The layouts are made without a parent; this call hands them to the dialog, the nested row
    // included.
    setLayout(m_pMainLayout);
}

// The labels, the button and the layouts belong to the dialog and go with it.
AboutOrvi::~AboutOrvi() = default;

void AboutOrvi::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // 12% of the height, rounded down: at the minimum height of 96 this is 11.52, so 11 pixels.
    const int fontSize = int(height() * 4 * 0.03);
    m_pTextLabel->setAlignment(Qt::AlignCenter);
    m_pTextLabel->setText("ORVI Professional\n" + VersionText());
    m_pTextLabel->setStyleSheet(QStringLiteral("border: 0px solid #380202; font: bold %1px; color: rgb(0, 0, 0); "
                                               "background-color:none;").arg(fontSize));
}

// The function is copied into the connection, so the caller's own need not outlive this call. With
// the box as context, the connection ends when the box is deleted. The box is modal, yet show()
// returns at once.
void OpenAboutOrvi(AboutOrvi *&holder, const std::function<void()> &onOk)
{
    TraceVerbose(26657, " -> in MainScreen::OnAboutORVI()", " information about ORVI requested\n");
    holder = new AboutOrvi;
    QObject::connect(holder->OkButton(), &QPushButton::clicked, holder, [onOk] {
        if (onOk)
            onOk();
    }, Qt::DirectConnection);
    holder->show();
}

void CloseAboutOrvi(AboutOrvi *&holder)
{
    TraceCritical(26674, " -> in MainScreen::OnAboutOrviOK()", " OnAboutOrviDialog closed \n");
    if (holder) {
        holder->close();
        // Deleted later: the button whose click runs this is the box's own child.
        holder->deleteLater();
    }
    // Cleared at once although the deletion waits for the event loop, so a new box can be opened
    // meanwhile and a second close does nothing.
    holder = nullptr;
}
