/*
 * Builds the widgets of the tuning window from tables of rows. setupUi prepares the window itself,
 * then hands one table after another to build, which creates, places and styles a widget for each
 * row. A row's parent is looked up in the form record at the moment the row is built, so the row
 * that creates a parent has to come before the rows placed in it. The small functions at the top
 * have the signature of a row's setup, which build calls last. Texts and slot connections follow
 * once the widgets exist.
 */
#include "TuningScreenUi.h"

#include "TuningFormRows.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>

TuningScreenUi g_TuningScreenUi;

namespace TuningForm {

void noFramePlain(QWidget *w)
{
    // The cast is unchecked, so w must really be a QFrame or a class derived from it, such as
    // QLabel.
    static_cast<QFrame *>(w)->setFrameShape(QFrame::NoFrame);
    static_cast<QFrame *>(w)->setFrameShadow(QFrame::Plain);
}

void noFrameRaised(QWidget *w)
{
    static_cast<QFrame *>(w)->setFrameShape(QFrame::NoFrame);
    static_cast<QFrame *>(w)->setFrameShadow(QFrame::Raised);
}

void styledPanelRaised(QWidget *w)
{
    static_cast<QFrame *>(w)->setFrameShape(QFrame::StyledPanel);
    static_cast<QFrame *>(w)->setFrameShadow(QFrame::Raised);
}

void hide(QWidget *w)
{
    // A child hidden explicitly stays hidden when its parent is shown, until something shows the
    // child itself.
    w->hide();
}

void alignTopLeft(QWidget *w)
{
    static_cast<QLabel *>(w)->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
}

void noMouseTracking(QWidget *w)
{
    w->setMouseTracking(false);
}

void fixedSize(QWidget *w)
{
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    // setSizePolicy replaces the whole policy, so the widget's height-for-width flag is carried
    // over from its present one.
    policy.setHeightForWidth(w->sizePolicy().hasHeightForWidth());
    w->setSizePolicy(policy);
}

namespace {

// One row: create, name, place, then scheme, font, text, picture, icon size,
// tool tip and the settings of its kind. A picture that does not load leaves
// the widget without one, silently.
void build(Form &form, QWidget *win, const FormTable &t)
{
    // Qt stacks later siblings above earlier ones, so row order also decides which of two
    // overlapping widgets is on top.
    for (std::size_t i = 0; i < t.count; ++i) {
        const FormRow &row = t.rows[i];
        QWidget *w = row.make(form, row.parent(form, win));
        if (row.name)
            w->setObjectName(QString::fromLatin1(row.name));
        w->setGeometry(row.rect);
        if (row.scheme != Inherit)
            w->setPalette(schemePalette(row.scheme));
        if (row.font != NoFont)
            w->setFont(formFont(row.font));
        auto *label = qobject_cast<QLabel *>(w);
        auto *button = qobject_cast<QAbstractButton *>(w);
        // Both casts are null for other kinds of widget: their text becomes the window title, and
        // a picture in their row is ignored.
        if (row.text) {
            const QString text = QString::fromUtf8(row.text);
            if (label)
                label->setText(text);
            else if (button)
                button->setText(text);
            else
                w->setWindowTitle(text);
        }
        if (row.picture) {
            const QString path = QString::fromLatin1(row.picture);
            if (label)
                label->setPixmap(QPixmap(path));
            else if (button)
                button->setIcon(QIcon(path));
        }
        // A default QSize is invalid and keeps the button's own icon size, while 0 by 0 counts as
        // valid and would be applied.
        if (button && row.iconSize.isValid())
            button->setIconSize(row.iconSize);
        if (row.toolTip)
            w->setToolTip(QCoreApplication::translate("Dialog", row.toolTip));
        if (row.setup)
            row.setup(w);
    }
}

} // namespace
} // namespace TuningForm

void TuningScreenUi::setupUi(QWidget *Dialog)
{
    using namespace TuningForm;
    if (Dialog->objectName().isEmpty())
        Dialog->setObjectName(QStringLiteral("Dialog"));
    fixedSize(Dialog);
    Dialog->setMouseTracking(true);
    Dialog->setPalette(schemePalette(P1));
    // Not among the built-in pictures: the icon stays empty.
    Dialog->setWindowIcon(QIcon(QStringLiteral(":/images/jux-logo-small.png")));

    build(form, Dialog, pageRows());
    build(form, Dialog, demoRows());
    build(form, Dialog, inputFrameRows());
    build(form, Dialog, panelRows());
    build(form, Dialog, sliderRows());
    build(form, Dialog, controlRows());
    build(form, Dialog, plotRows());
    build(form, Dialog, dialogRows());
    build(form, Dialog, unitLabelRows());
    build(form, Dialog, devicePanelRows());
    build(form, Dialog, axisRows());
    // The only layout of the form; it holds no item.
    form.hboxLayout = new QHBoxLayout(form.horizontalLayout);
    form.hboxLayout->setSpacing(6);
    form.hboxLayout->setContentsMargins(0, 0, 0, 0);
    form.hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    build(form, Dialog, lateDialogRows());
    build(form, Dialog, meterRows());

    retranslateUi(Dialog);
    // Matches slots to child widgets by object name, so it can find only widgets already created
    // and named.
    QMetaObject::connectSlotsByName(Dialog);
}
