// The window's title line, its menu bar and the contents of the help, about and
// contact pages.
#include "BuilderRows.h"

#include "LinkLabel.h"
#include "PlainText.h"
#include "ZIVBrowser.h"
#include "ZIVLabel.h"

#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>

namespace TuningBuild {

namespace {

// The cast is unchecked, so only rows whose widget derives from QFrame may use this hook; QLabel
// does. The row and index go unused but belong to the signature that every hook shares.
void noFrame(QWidget *w, const Row &, int)
{
    static_cast<QFrame *>(w)->setFrameShape(QFrame::NoFrame);
}

// The title names the station and its channel as they sent them.
void stationTitle(QWidget *w, const Row &row, int i)
{
    // A row holds one hook, so the frame removal is called from here rather than listed beside it.
    noFrame(w, row, i);
    PlainText::AsWritten(static_cast<QLabel *>(w));
}

// Stretches the picture to the label's rectangle, here 20 by 20, whatever its own size. Without it
// a larger picture would be cut off at the label's edge.
void scaledContents(QWidget *w, const Row &, int)
{
    static_cast<QLabel *>(w)->setScaledContents(true);
}

const Row TitleRows[] = {
    {make<&L::HeaderLabel>, in<&F::BackgroundLabel>, "HeaderLabel", {150, 10, 340, 30}, 0, NoLook, {}, nullptr,
     nullptr, 0, Shown, stationTitle},
    {make<&L::zivLogoLabel>, in<&F::BackgroundLabel>, nullptr, {10, 10, 20, 20}, 0, NoLook, {}, nullptr, nullptr, 0,
     Shown, scaledContents, ":/images/ZIV.png"},
};

const Row ContactRows[] = {
    {make<&L::contactMailLink>, in<&F::contactDialog>, nullptr, {105, 60, 300, 20}, 0, NoLook, {}, nullptr, nullptr,
     0},
    {make<&L::contactInfoLabel>, in<&F::contactDialog>, nullptr, {110, 80, 300, 20}},
    {make<&L::contactWebLink>, in<&F::contactDialog>, nullptr, {105, 100, 300, 20}, 0, NoLook, {}, nullptr, nullptr,
     1},
};

// A page of the help table: the whole file's bytes as 8-bit text, one byte a
// character. A missing or unreadable file gives an empty page.
QString readPage(const QString &path)
{
    // Relative names such as "./Input.htm" are looked up from the process's working directory, not
    // from the program's folder.
    QFile file(path);
    // The Text flag turns CR LF line ends into a plain line feed while reading.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromLatin1(file.readAll());
}

// Exactly one of picture and page is set. pictureRect counts only for a picture and wrap only for
// a page, while height applies to both.
struct HelpRow {
    const char *picture;   // a picture cell, or
    const char *page;      // a page cell
    QRect pictureRect;
    bool wrap;
    int height;
};

// The index here is the table row: pictures at even indexes, each with a page directly below it.
// buildHelpTable counts on exactly eight entries, so a new one also means changing its array and
// loops.
const HelpRow HelpRows[] = {
    {":/images/ScreenDescription.png", nullptr, {0, 0, 320, 550}, false, 320},
    {nullptr, "./User Interface.htm", {}, false, 455},
    {":/images/InputDeviceDescription.png", nullptr, {0, 0, 320, 152}, false, 175},
    {nullptr, "./Input.htm", {}, true, 100},
    {":/images/OutputDevicesDescription.png", nullptr, {0, 0, 320, 152}, false, 150},
    {nullptr, "./Input.htm", {}, true, 130},
    {":/images/ProfilesDescription.png", nullptr, {0, 0, 320, 152}, false, 150},
    {nullptr, "./Preset Profiles.htm", {}, true, 140},
};

void buildHelpTable(QTableWidget *table)
{
    // Filled out of order: pass 0 sets 0, 2, 4 and 6, pass 1 sets 1, 3, 5 and 7, so no entry is
    // left unset when the cells are filled.
    QLabel *cells[8];
    // The four pictures first, then the four pages.
    for (int pass = 0; pass < 2; ++pass) {
        for (int r = 0; r < 8; ++r) {
            const HelpRow &row = HelpRows[r];
            // Row 1 has no picture: in pass 0 the test is true != false and skips it, in pass 1
            // false != false keeps it.
            if ((pass == 0) != (row.picture != nullptr))
                continue;
            auto *label = new QLabel(table);
            if (row.picture) {
                label->setPixmap(QPixmap(QString::fromLatin1(row.picture)));
                label->setGeometry(row.pictureRect);
            } else {
                // Stated outright, since a label otherwise guesses from the text whether it is
                // markup.
                label->setTextFormat(Qt::RichText);
                label->clear();
                label->setText(readPage(QString::fromLatin1(row.page)));
                label->setWordWrap(row.wrap);
            }
            cells[r] = label;
        }
    }
    // The counts must be set before setCellWidget, which needs an existing cell. The table then
    // owns the labels.
    table->setColumnCount(1);
    table->setRowCount(8);
    for (int r = 0; r < 8; ++r)
        table->setCellWidget(r, 0, cells[r]);
    table->resizeRowToContents(0);
    table->resizeColumnToContents(0);
    table->setIconSize(QSize(330, 400));
    // The fixed sizes have the last word over the two resize calls above: row 0 ends at 320 and
    // the column at 330.
    for (int r = 0; r < 8; ++r)
        table->setRowHeight(r, HelpRows[r].height);
    table->setColumnWidth(0, 330);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    // An explicit hide survives the parent being shown, so the table appears only when something
    // shows it.
    table->hide();
    table->setSelectionMode(QAbstractItemView::NoSelection);
}

} // namespace

void buildHeader(Ui &ui)
{
    F &f = ui.form;
    run(ui, TitleRows);
    f.helpCloseTb->setText(QStringLiteral("Close"));
    f.aboutBrowser->setEnabled(false);
    f.aboutCloseTb->setText(QStringLiteral("Close"));

    // An ordinary child of frame_6 rather than a main window's own menu bar, so nothing lays it
    // out and it needs the fixed geometry below.
    ui.menubar = new QMenuBar(f.frame_6);
    ui.menubar->setObjectName(QStringLiteral("menubar"));
    ui.menubar->setGeometry(10, 0, 200, 19);
    ui.menubar->setFont(font({Arial, 8}));
    ui.menuProfiles = ui.menubar->addMenu(QStringLiteral("&Profiles"));
    ui.menuChannels = ui.menubar->addMenu(QStringLiteral("&Channels"));
    ui.menuLog = ui.menubar->addMenu(QStringLiteral("&Log"));
    ui.menuView = ui.menubar->addMenu(QStringLiteral("&View"));
    // Replaces the title given just above, so the menu loses its Alt+V mnemonic.
    ui.menuView->setTitle(QStringLiteral("View"));
    ui.menuView->setEnabled(false);
    ui.menubar->setPalette(palette(ui, MenuBar));
    for (QMenu *menu : {ui.menuProfiles, ui.menuChannels, ui.menuView})
        menu->setPalette(palette(ui, Menus));

    buildHelpTable(f.helpTable);
    f.helpTopicsLst->setCurrentRow(0);

    ui.helpBrowser = new ZIVBrowser(f.helpDialog);
    ui.helpBrowser->setGeometry(178, 5, 330, 550);
    ui.helpBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui.helpBrowser->setLineWrapMode(QTextEdit::WidgetWidth);
    ui.helpBrowser->setReadOnly(true);
    // The scroll area takes ownership of the browser from helpDialog and would delete it if given
    // another widget. With the area's own vertical bar off, long text scrolls by the browser's
    // bar.
    f.helpScrollArea->setWidget(ui.helpBrowser);
    f.helpScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    run(ui, ContactRows);
}

} // namespace TuningBuild
