#include "TextFit.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>

namespace {

QString Plain(QString text)
{
    // A mnemonic's "&" is not drawn; "&&" draws one.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int LinesWidth(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

struct Check {
    QStringList *out;
    QString window;

    void report(const QWidget *w, const QString &text, int needed, int room)
    {
        if (needed <= room)
            return;
        QString name = w->objectName();
        if (name.isEmpty() && w->parentWidget())
            name = QStringLiteral("in ") + w->parentWidget()->objectName();
        *out << QStringLiteral("%1 / %2 (%3) \"%4\": %5 > %6")
                    .arg(window, name, QString::fromLatin1(w->metaObject()->className()), text)
                    .arg(needed)
                    .arg(room);
    }

    void label(QLabel *l)
    {
        if (l->text().isEmpty() || !l->pixmap(Qt::ReturnByValue).isNull() || l->width() <= 0)
            return;
        // A vertical label draws its text upwards: its height is the room.
        if (l->inherits("cVerticalLabel"))
            return report(l, l->text(), LinesWidth(l->fontMetrics(), Plain(l->text())), l->height());
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int indent = l->indent() > 0 ? l->indent() : 0;
        const bool rich = l->textFormat() == Qt::RichText
                          || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setDocumentMargin(0);
            doc.setHtml(l->text());
            if (l->wordWrap()) {
                doc.setTextWidth(room.width() - indent);
                report(l, doc.toPlainText(), int(doc.size().height()), room.height());
            } else {
                report(l, doc.toPlainText(), int(std::ceil(doc.idealWidth())), room.width() - indent);
            }
            return;
        }
        const QString text = Plain(l->text());
        const QFontMetrics fm = l->fontMetrics();
        if (l->wordWrap()) {
            const QRect need = fm.boundingRect(QRect(0, 0, room.width() - indent, 100000),
                                               int(l->alignment()) | Qt::TextWordWrap, text);
            report(l, text, need.height(), room.height());
            report(l, text, need.width(), room.width() - indent);
        } else {
            report(l, text, LinesWidth(fm, text), room.width() - indent);
            report(l, text, fm.height() * (text.count(QLatin1Char('\n')) + 1) - 2, room.height());
        }
    }

    void button(QAbstractButton *b)
    {
        const QString text = Plain(b->text());
        if (text.isEmpty())
            return;
        const QFontMetrics fm = b->fontMetrics();
        const int textWidth = LinesWidth(fm, text);
        QStyle *style = b->style();
        if (auto *box = qobject_cast<QCheckBox *>(b)) {
            QStyleOptionButton o;
            o.initFrom(box);
            o.text = box->text();
            o.icon = box->icon();
            o.iconSize = box->iconSize();
            QRect room = style->subElementRect(QStyle::SE_CheckBoxContents, &o, box);
            // A box that paints itself may leave the style no room to report:
            // its text then has the width beside the indicator.
            if (room.width() <= 0)
                room.setWidth(box->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, &o, box)
                              - style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &o, box));
            report(b, text, textWidth, room.width());
        } else if (auto *radio = qobject_cast<QRadioButton *>(b)) {
            QStyleOptionButton o;
            o.initFrom(radio);
            o.text = radio->text();
            o.icon = radio->icon();
            o.iconSize = radio->iconSize();
            const QRect room = style->subElementRect(QStyle::SE_RadioButtonContents, &o, radio);
            report(b, text, textWidth, room.width());
        } else if (auto *push = qobject_cast<QPushButton *>(b)) {
            QStyleOptionButton o;
            o.initFrom(push);
            o.text = push->text();
            o.icon = push->icon();
            o.iconSize = push->iconSize();
            if (push->isFlat())
                o.features |= QStyleOptionButton::Flat;
            const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &o, push);
            const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
            report(b, text, textWidth + icon, room.width());
        } else if (auto *tool = qobject_cast<QToolButton *>(b)) {
            // The text shows when the button has no icon or says to show both.
            const Qt::ToolButtonStyle shown = tool->toolButtonStyle();
            if (!tool->icon().isNull() && shown == Qt::ToolButtonIconOnly)
                return;
            if (shown == Qt::ToolButtonTextUnderIcon && !tool->icon().isNull())
                return report(b, text, textWidth, tool->width() - 4);
            QStyleOptionToolButton o;
            o.initFrom(tool);
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, tool);
            int room = tool->width() - 2 * frame;
            if (!tool->icon().isNull() && shown == Qt::ToolButtonTextBesideIcon)
                room -= tool->iconSize().width() + 4;
            if (tool->menu() || tool->popupMode() == QToolButton::MenuButtonPopup)
                room -= style->pixelMetric(QStyle::PM_MenuButtonIndicator, &o, tool);
            report(b, text, textWidth, room);
        }
    }

    void groupBox(QGroupBox *g)
    {
        const QString text = Plain(g->title());
        if (text.isEmpty())
            return;
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.lineWidth = 1;
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            o.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        // The title's room is the box's width; the label rectangle is only as wide as the text.
        const int room = g->width() - qMax(0, label.left());
        report(g, text, g->fontMetrics().horizontalAdvance(text), room);
    }

    void comboBox(QComboBox *c)
    {
        const QString text = c->currentText();
        if (text.isEmpty() || c->isEditable())
            return;
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.currentText = text;
        o.editable = false;
        o.frame = c->hasFrame();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        const int icon = c->itemIcon(c->currentIndex()).isNull() ? 0 : c->iconSize().width() + 4;
        report(c, text, c->fontMetrics().horizontalAdvance(text) + icon, field.width());
    }

    void header(QHeaderView *h)
    {
        if (h->isHidden() || !h->model())
            return;
        QStyleOptionHeader o;
        o.initFrom(h);
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, &o, h);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0)
                continue;
            const QString text = h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            QFont font = h->font();
            const QVariant sectionFont = h->model()->headerData(i, h->orientation(), Qt::FontRole);
            if (sectionFont.canConvert<QFont>())
                font = qvariant_cast<QFont>(sectionFont).resolve(font);
            const int needed = LinesWidth(QFontMetrics(font), text) + 2 * margin;
            if (needed > h->sectionSize(i))
                *out << QStringLiteral("%1 / %2 header section %3 \"%4\": %5 > %6")
                            .arg(window, h->parentWidget() ? h->parentWidget()->objectName() : h->objectName())
                            .arg(i)
                            .arg(text)
                            .arg(needed)
                            .arg(h->sectionSize(i));
        }
    }

    // Every widget of the window that shows now.
    void visit(QWidget *root)
    {
        const QList<QWidget *> all = root->findChildren<QWidget *>();
        for (QWidget *w : all) {
            if (!w->isVisible() || w->window() != root->window())
                continue;
            if (auto *l = qobject_cast<QLabel *>(w))
                label(l);
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                button(b);
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                groupBox(g);
            else if (auto *c = qobject_cast<QComboBox *>(w))
                comboBox(c);
            else if (auto *h = qobject_cast<QHeaderView *>(w))
                header(h);
        }
    }
};

}

QStringList ClippedTexts(QWidget *window)
{
    QStringList out;
    Check check{&out, window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                      : window->objectName()};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    check.visit(window);
    // The other pages of stacked and tab widgets, one at a time.
    for (QStackedWidget *stack : window->findChildren<QStackedWidget *>()) {
        if (!stack->isVisible() || qobject_cast<QTabWidget *>(stack->parentWidget()))
            continue;
        const int shown = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (i == shown)
                continue;
            const QSignalBlocker quiet(stack);
            stack->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            check.visit(stack->currentWidget());
        }
        const QSignalBlocker quiet(stack);
        stack->setCurrentIndex(shown);
    }
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown)
                continue;
            const QSignalBlocker quiet(tabs);
            tabs->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            check.visit(tabs->currentWidget());
        }
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(shown);
    }
    out.removeDuplicates();
    return out;
}
