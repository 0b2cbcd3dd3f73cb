/*
 * Measures the widgets of a live Qt window and returns, as lines of text, what does not fit: texts
 * larger than their room, widgets and letters reaching past what holds them, and texts drawn over
 * one another. EachPage lays the window out and shows its pages in turn, handing the window or a
 * page to a callback; Check compares needed with available pixels, while TextInk works out where
 * letters land. Hidden widgets are skipped, so the window has to be showing. Findings begin with
 * "window / widget", and UnknownCuts and NotSeenWhole match on that wording, so a changed format
 * must be changed there too.
 */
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
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QScrollBar>

#include <cmath>
#include <functional>

namespace {

QString Plain(QString text)
{
    // A mnemonic's "&" is not drawn; "&&" draws one.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    // The doubled "&&" is already parked as \x01, so this removes single marks only. "Save &&
    // &Close" becomes "Save \x01 Close" here and "Save & Close" after the next step; in another
    // order the drawn "&" would be lost.
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int LinesWidth(const QFontMetrics &fm, const QString &text)
{
    // The widest line decides, since the lines stand below each other; an empty text gives 0.
    int w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

// Where a group box draws its title (beside its check box, if it has one).
QRect TitleRect(const QGroupBox *g)
{
    // The style works the label's place out from this option alone, so the check box has to be
    // among the sub-controls for a checkable box, or the title would be measured as if it began
    // further left.
    QStyleOptionGroupBox o;
    o.initFrom(g);
    o.text = g->title();
    o.lineWidth = 1;
    o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        o.subControls |= QStyle::SC_GroupBoxCheckBox;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
}

// Collects the findings of one window. The list behind `out` belongs to the caller and must
// outlive this object; `window` is the prefix of the entries.
struct Check {
    QStringList *out;
    QString window;

    void report(const QWidget *w, const QString &text, int needed, int room)
    {
        // Needed and room are pixels, widths or heights alike, and an exact fit passes. 84 in a
        // room of 80 gives an entry ending in "84 > 80".
        if (needed <= room)
            return;
        // The fallback for a widget without a name must stay the same as in NameOf, so that
        // findings from the different checks name one widget alike.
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
        // With no text, a picture in its place, or no width there is nothing to measure.
        if (l->text().isEmpty() || !l->pixmap(Qt::ReturnByValue).isNull() || l->width() <= 0)
            return;
        // A vertical label draws its text upwards: its height is the room.
        if (l->inherits("cVerticalLabel"))
            return report(l, l->text(), LinesWidth(l->fontMetrics(), Plain(l->text())), l->height());
        // The margin lies inside the contents rectangle on all four sides. TextInk computes the
        // same room, and the two must agree.
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        // A negative indent, which is QLabel's default, counts as none.
        const int indent = l->indent() > 0 ? l->indent() : 0;
        // Mirrors QLabel's own choice: AutoText is rich only if the text looks like markup. Rich
        // text is laid out by a QTextDocument and must not go through Plain, which would break its
        // "&" entities.
        const bool rich = l->textFormat() == Qt::RichText
                          || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            // A document has a margin of 4 pixels on each side by default; left in, it would make
            // a text 100 wide ask for 108.
            doc.setDocumentMargin(0);
            doc.setHtml(l->text());
            if (l->wordWrap()) {
                // Wrapped text is held to the room's width and grows downwards, so the height is
                // what gets compared.
                doc.setTextWidth(room.width() - indent);
                report(l, doc.toPlainText(), int(doc.size().height()), room.height());
            } else {
                // The ideal width is fractional and is rounded up: 80.2 pixels need 81. The height
                // is judged by baselines instead, so empty space below the last letters does not
                // count.
                report(l, doc.toPlainText(), int(std::ceil(doc.idealWidth())), room.width() - indent);
                richBaselines(l, doc, room);
            }
            return;
        }
        const QString text = Plain(l->text());
        const QFontMetrics fm = l->fontMetrics();
        if (l->wordWrap()) {
            // The height of 100000 leaves the text free to take as many lines as the width asks
            // for; the height that comes back is the one really needed.
            const QRect need = fm.boundingRect(QRect(0, 0, room.width() - indent, 100000),
                                               int(l->alignment()) | Qt::TextWordWrap, text);
            report(l, text, need.height(), room.height());
            // Word wrap does not break inside a word, so a single long word can make the block
            // wider than the width passed in.
            report(l, text, need.width(), room.width() - indent);
            // Higher than one line means that the text did wrap, or has line breaks of its own.
            if (need.height() > fm.height())
                lineGaps(l, text);
        } else {
            if (text.contains(QLatin1Char('\n')))
                lineGaps(l, text);
            // Width and height are checked apart. With a line spacing of 16 and a font height of
            // 15, three lines need 2 * 16 + 15 - 2 = 45 rows.
            report(l, text, LinesWidth(fm, text), room.width() - indent);
            // Lines follow each other at the font's line spacing; the last is a
            // whole line high.
            report(l, text, fm.lineSpacing() * text.count(QLatin1Char('\n')) + fm.height() - 2, room.height());
        }
    }

    // A label draws rich text from the top of its room once the text is higher
    // than the room (centred only while it is lower): each line's letters stand
    // on its baseline, which must lie inside the room.
    void richBaselines(QLabel *l, const QTextDocument &doc, const QRect &room)
    {
        // Asking for the size has the document laid out; the line positions read below come from
        // that layout.
        const qreal height = doc.size().height();
        // Top alignment keeps 0. Centred in a room 40 high, a text of 30 starts at 5, while one of
        // 50 would start at -5 and is held at 0.
        qreal top = 0;
        if (l->alignment() & Qt::AlignVCenter)
            top = qMax((room.height() - height) / 2, qreal(0));
        else if (l->alignment() & Qt::AlignBottom)
            top = qMax(room.height() - height, qreal(0));
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            // A block without a layout has no lines to check.
            for (int i = 0; layout && i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                // The line's place is relative to its block and the block's to the document, so
                // the parts add up: top 5, block at 14, line at 0 and ascent 11 put the baseline
                // at 30.
                const qreal baseline = top + layout->position().y() + line.y() + line.ascent();
                report(l, doc.toPlainText(), int(std::ceil(baseline)), room.height());
            }
        }
    }

    // The lines of a text drawn into each other: the letters of one line reach
    // two rows or more into those of the next (one row is what the forms'
    // desktop gives its tallest letters too).
    void lineGaps(QLabel *l, const QString &text)
    {
        const QFontMetrics fm = l->fontMetrics();
        // Each tight rectangle is relative to its own line's baseline, so the union runs from the
        // highest letter of all lines to the lowest descender of all lines.
        QRect ink;
        for (const QString &line : text.split(QLatin1Char('\n')))
            ink |= fm.tightBoundingRect(line);
        // Taking one row off allows the single shared row. At a line spacing of 15, ink 16 high
        // passes (15 > 15 is false) and ink 17 high is reported as 16 > 15.
        report(l, text, ink.height() - 1, fm.lineSpacing());
    }

    // The room depends on the kind of button, as each has its own style element and decorations. A
    // button of a kind not listed here is not measured.
    void button(QAbstractButton *b)
    {
        const QString text = Plain(b->text());
        if (text.isEmpty())
            return;
        const QFontMetrics fm = b->fontMetrics();
        const int textWidth = LinesWidth(fm, text);
        QStyle *style = b->style();
        if (auto *box = qobject_cast<QCheckBox *>(b)) {
            // initFrom takes over the rectangle, state, direction and font metrics from the
            // widget, but not the text and the icon; those must be filled in for the style to
            // reckon with them.
            QStyleOptionButton o;
            o.initFrom(box);
            o.text = box->text();
            o.icon = box->icon();
            o.iconSize = box->iconSize();
            // The contents rectangle is what remains beside the indicator. In the fallback below,
            // a box 120 wide with an indicator of 13 and a spacing of 6 leaves 101 for the text.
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
            // Icon and text share the contents rectangle, with 4 pixels between them: a text of 40
            // beside an icon of 16 needs 60.
            const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
            report(b, text, textWidth + icon, room.width());
        } else if (auto *tool = qobject_cast<QToolButton *>(b)) {
            // The text shows when the button has no icon or says to show both.
            const Qt::ToolButtonStyle shown = tool->toolButtonStyle();
            if (!tool->icon().isNull() && shown == Qt::ToolButtonIconOnly)
                return;
            // The icon stands above the text and takes none of its width, only 4 pixels go to the
            // edges.
            if (shown == Qt::ToolButtonTextUnderIcon && !tool->icon().isNull())
                return report(b, text, textWidth, tool->width() - 4);
            QStyleOptionToolButton o;
            o.initFrom(tool);
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, tool);
            // What the text must share the button with is taken off step by step: 100 wide, with a
            // frame of 2, an icon of 16 and a menu indicator of 12, leaves 100 - 4 - 20 - 12 = 64.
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
        // Only the left edge of the label is used. A title that starts at 9 in a box 200 wide has
        // 191 pixels; a negative left edge adds no room.
        const QRect label = TitleRect(g);
        // The title's room is the box's width; the label rectangle is only as wide as the text.
        const int room = g->width() - qMax(0, label.left());
        report(g, text, g->fontMetrics().horizontalAdvance(text), room);
    }

    void comboBox(QComboBox *c)
    {
        // Only the current entry is measured, not the rest of the list. An editable box is left
        // out because its line edit scrolls the text.
        const QString text = c->currentText();
        if (text.isEmpty() || c->isEditable())
            return;
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.currentText = text;
        o.editable = false;
        o.frame = c->hasFrame();
        // The edit field is the part of the box that the style leaves beside the arrow; the
        // entry's icon has to fit into it as well.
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
            // A hidden or zero-sized section draws nothing, so it must not count as cut.
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0)
                continue;
            const QString text = h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            // The model may give a section its own font. resolve fills in from the header's font
            // what that font does not set, so one that only asks for bold is measured in the
            // header's family and size.
            QFont font = h->font();
            const QVariant sectionFont = h->model()->headerData(i, h->orientation(), Qt::FontRole);
            if (sectionFont.canConvert<QFont>())
                font = qvariant_cast<QFont>(sectionFont).resolve(font);
            // The style's margin stands on both sides of the text: 50 pixels with a margin of 4
            // need 58.
            const int needed = LinesWidth(QFontMetrics(font), text) + 2 * margin;
            // The entry is written here and not by report, because it names the view that holds
            // the header and the section's number.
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
            // isVisible is false for widgets on pages not shown, which is why EachPage has to
            // bring the pages up. A dialog or popup that is a child of the window is a window of
            // its own and does not belong to this one.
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

namespace {

// The name that begins the findings and the entries of ShownTexts. Callers of NotSeenWhole must
// pass the same one: the object name, or the class name if there is none.
QString WindowName(QWidget *window)
{
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

// An unnamed widget is told by its parent, as "in parent".
QString NameOf(const QWidget *w)
{
    QString name = w->objectName();
    if (name.isEmpty() && w->parentWidget())
        name = QStringLiteral("in ") + w->parentWidget()->objectName();
    return name;
}

// A widget's object name; for one without, its class and what it reads.
QString DescriptionOf(const QWidget *w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString text;
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        text = g->title();
    else if (auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    else if (auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    // Plain takes the mnemonic out, so an unnamed button "&Save" reads: unnamed "Save". Other
    // kinds of widget are just "unnamed".
    return text.isEmpty() ? QStringLiteral("unnamed") : QStringLiteral("unnamed \"%1\"").arg(Plain(text));
}

// Looks at the window as it shows, then at each other page of its stacked and
// tab widgets, one at a time.
void EachPage(QWidget *window, const std::function<void(QWidget *)> &look)
{
    // Layouts recompute on posted events. Without sending these now, the widgets would still have
    // their old geometry when they are measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    look(window);
    for (QStackedWidget *stack : window->findChildren<QStackedWidget *>()) {
        // A tab widget keeps its pages in a stacked widget of its own. Turning that one directly
        // would leave the tab bar behind, so the loop over tab widgets below turns those pages.
        if (!stack->isVisible() || qobject_cast<QTabWidget *>(stack->parentWidget()))
            continue;
        const int shown = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (i == shown)
                continue;
            // With the stack's signals blocked, code connected to its page change does not run and
            // cannot alter the window while it is being looked at.
            const QSignalBlocker quiet(stack);
            stack->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Only the new page is handed over, as what surrounds it was seen in the first look.
            look(stack->currentWidget());
        }
        // The page shown before comes back, silently too, before the next stack is turned; a later
        // check thus starts from the same window.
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
            // Blocked for the same reason as with the stacks above; the tab widget still changes
            // its page.
            const QSignalBlocker quiet(tabs);
            tabs->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            look(tabs->currentWidget());
        }
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(shown);
    }
    // Brings the layout up to date with the restored pages, so that the caller gets the window
    // back as it was laid out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QList<QWidget *> ShownIn(QWidget *root)
{
    // The root itself is not in the list, only what lies in it. Widgets without an area are left
    // out, as nothing of them is drawn.
    QList<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->isVisible() && w->window() == root->window() && w->width() > 0 && w->height() > 0)
            out << w;
    return out;
}

QString RectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The scrolling area whose viewport w is, if any.
QAbstractScrollArea *AreaOfViewport(QWidget *w)
{
    // The parent alone does not tell, since a scroll area has other children too, such as its
    // scroll bars' containers; only the viewport qualifies. A null w gives null.
    auto *area = w ? qobject_cast<QAbstractScrollArea *>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w ? area : nullptr;
}

// The cell an item view shows w in, or an empty rectangle; index gets its place.
QRect CellOf(QAbstractItemView *view, QWidget *w, QModelIndex *index)
{
    // Searches the rows directly under the view's root index, not those nested deeper. On failure
    // index is left at the last cell tried, so it means something only if the rectangle is not
    // empty. The rectangle is in viewport coordinates, as is the geometry of a widget placed
    // there.
    QAbstractItemModel *model = view->model();
    if (!model)
        return {};
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            *index = model->index(row, column, view->rootIndex());
            if (view->indexWidget(*index) == w)
                return view->visualRect(*index);
        }
    return {};
}

// The pixels a line of text whose line box starts at top covers, from the top
// of its capitals to its baseline, starting at x.
QRect InkLine(const QFontMetrics &fm, const QString &text, int x, int top)
{
    // With top 100, an ascent of 12 and capitals 9 high, the baseline is at 112 and the ink covers
    // rows 103 to 111. Descenders are left out.
    const int baseline = top + fm.ascent();
    return QRect(x, baseline - fm.capHeight(), fm.horizontalAdvance(text), fm.capHeight());
}

// Where the letters of a text drawn with these flags into room land.
QRect InkIn(const QFontMetrics &fm, const QRect &room, int flags, const QString &text)
{
    // The flags place the block as a whole in the room; the lines are then placed within the block
    // one by one, because a short line covers less than the block's width.
    const QRect block = fm.boundingRect(room, flags, text);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QRect ink;
    int top = block.top();
    for (const QString &line : lines) {
        // A blank line adds no ink, but still moves the following lines down.
        if (!line.trimmed().isEmpty()) {
            int x = block.left();
            const int width = fm.horizontalAdvance(line);
            // QRect::right() is the last pixel inside, hence the + 1: a block at 10 that is 100
            // wide has right() 109, and a line of 40 starts at 109 + 1 - 40 = 70.
            if (flags & Qt::AlignRight)
                x = block.right() + 1 - width;
            else if (flags & Qt::AlignHCenter)
                x = block.left() + (block.width() - width) / 2;
            // Blanks before the first letter draw nothing.
            int blanks = 0;
            while (blanks < line.size() && line.at(blanks).isSpace())
                ++blanks;
            // The leading blanks shift the first letter to the right, so their width goes into x
            // and not into the ink.
            const int lead = fm.horizontalAdvance(line.left(blanks));
            QRect r = InkLine(fm, line.trimmed(), x + lead, top);
            r.setWidth(fm.horizontalAdvance(line.trimmed()));
            ink |= r;
        }
        top += fm.lineSpacing();
    }
    return ink;
}

// The letters of a text widget in its parent's coordinates, clipped to the
// widget; an empty rectangle for widgets without text.
QRect TextInk(QWidget *w, QString *text)
{
    // Each kind of widget first yields ink in its own coordinates; the last line clips and moves
    // it. `text` may be left unset where an empty rectangle is returned.
    QRect ink;
    if (auto *l = qobject_cast<QLabel *>(w)) {
        if (l->inherits("cVerticalLabel") || !l->pixmap(Qt::ReturnByValue).isNull()
            || l->textFormat() == Qt::RichText
            || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return {};
        *text = Plain(l->text());
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        // Left and right change places in a right-to-left layout, so the alignment is turned into
        // what is really drawn.
        int flags = int(QStyle::visualAlignment(l->layoutDirection(), l->alignment()));
        if (l->wordWrap())
            flags |= Qt::TextWordWrap;
        // InkIn splits at line breaks only and does not know where wrapping breaks a line. Wrapped
        // text therefore counts as its whole block, full line heights included.
        if (l->wordWrap())
            ink = l->fontMetrics().boundingRect(room, flags, *text);
        else
            ink = InkIn(l->fontMetrics(), room, flags, *text);
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        *text = Plain(b->text());
        if (text->trimmed().isEmpty())
            return {};
        const QFontMetrics fm = b->fontMetrics();
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) {
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = b->text();
            const bool box = qobject_cast<QCheckBox *>(b);
            QRect room = b->style()->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &o, b);
            if (room.width() <= 0)
                return {};
            const int flags = int(QStyle::visualAlignment(b->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter));
            ink = InkIn(fm, room, flags, *text);
        } else {
            // Beside an icon the text is not simply centred in the button, and its place is not
            // worked out: such a button gives no ink.
            if (auto *tool = qobject_cast<QToolButton *>(b))
                if (!tool->icon().isNull() && tool->toolButtonStyle() != Qt::ToolButtonTextOnly)
                    return {};
            if (!b->icon().isNull())
                return {};
            ink = InkIn(fm, b->rect(), Qt::AlignCenter, *text);
        }
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        *text = Plain(g->title());
        if (text->trimmed().isEmpty())
            return {};
        const QRect label = TitleRect(g);
        ink = InkIn(g->fontMetrics(), label, int(Qt::AlignLeft | Qt::AlignVCenter), *text);
    } else {
        return {};
    }
    // Clipping comes first, while both rectangles are in the widget's own coordinates; moving by
    // pos() then makes the ink comparable with that of its siblings. Letters cut by the widget
    // itself are the business of ClippedTexts.
    return ink.intersected(w->rect()).translated(w->pos());
}

}

QStringList ClippedTexts(QWidget *window)
{
    QStringList out;
    Check check{&out, WindowName(window)};
    EachPage(window, [&](QWidget *page) { check.visit(page); });
    // Unnamed widgets with the same parent, class, text and sizes give equal entries, which become
    // one.
    out.removeDuplicates();
    return out;
}

QStringList ClippedWidgets(QWidget *window)
{
    // Three checks run for each page: widgets in cells against their cell, direct children of the
    // window against its edge, and letters against the widgets around them.
    QStringList out;
    const QString name = WindowName(window);
    auto report = [&](const QString &who, const QRect &shown, const QRect &room) {
        out << QStringLiteral("%1 / %2: %3 outside %4").arg(name, who, RectText(shown), RectText(room));
    };
    EachPage(window, [&](QWidget *page) {
        for (QWidget *w : ShownIn(page)) {
            QWidget *parent = w->parentWidget();
            if (!parent || w->isWindow())
                continue;
            // A widget in a cell of a table or list: the cell is its room, and
            // what lies beyond the viewport's width cannot be scrolled to
            // unless a horizontal scroll bar shows.
            if (QAbstractScrollArea *area = AreaOfViewport(parent)) {
                auto *view = qobject_cast<QAbstractItemView *>(area);
                QModelIndex index;
                // A widget that belongs to no cell, or sits in a plain scroll area, gets an empty
                // room and is not judged, since scrolling can bring it into view.
                QRect room = view ? CellOf(view, w, &index) : QRect();
                if (room.isEmpty())
                    continue;
                // QRect edges are inclusive, so a viewport 200 wide ends at 199; a cell from 150
                // to 249 offers room only up to there.
                if (!area->horizontalScrollBar()->isVisible())
                    room.setRight(qMin(room.right(), parent->width() - 1));
                const QString cell = QStringLiteral("%1 cell %2,%3")
                                         .arg(view->objectName().isEmpty()
                                                  ? QString::fromLatin1(view->metaObject()->className())
                                                  : view->objectName())
                                         .arg(index.row())
                                         .arg(index.column());
                if (!room.contains(w->geometry()))
                    report(QStringLiteral("%1 (%2)").arg(cell, QString::fromLatin1(w->metaObject()->className())),
                           w->geometry(), room);
                // The widgets the cell holds.
                for (QWidget *inner : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                    // The child's geometry is relative to w, the room to the viewport. With w at
                    // 150,40 a child at 60,2 lies at 210,42.
                    const QRect shown = inner->geometry().translated(w->pos());
                    if (inner->isVisible() && !room.contains(shown))
                        report(QStringLiteral("%1 holds %2(%3)")
                                   .arg(cell,
                                        inner->objectName().isEmpty() ? QString() : inner->objectName() + QLatin1Char(' '),
                                        QString::fromLatin1(inner->metaObject()->className())),
                               shown, room);
                }
                // The checks below work against the window and its nested widgets and do not apply
                // to what a cell holds directly.
                continue;
            }
            // A widget the window cuts: a field, a box or a button reaching past
            // the window's edge is drawn only in part (a label's letters are
            // looked at below). Each is named once, where it leaves the window.
            QString text;
            QRect ink = TextInk(w, &text);
            const QRect within = parent == window ? window->rect()
                                                  : QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
            // All three rectangles are in window coordinates from here on. A widget deeper down is
            // cut to its parent first, so inside a parent that fits the window nothing can stick
            // out; the entry goes to a direct child of the window, such as one from 380 to 419 in
            // a window 400 wide.
            QRect drawn(w->mapTo(window, QPoint(0, 0)), w->size());
            if (parent != window)
                drawn &= within;
            if (!qobject_cast<QLabel *>(w) && !drawn.isEmpty() && window->rect().contains(within)
                && !window->rect().contains(drawn))
                report(QStringLiteral("%1 (%2) in the window")
                           .arg(DescriptionOf(w), QString::fromLatin1(w->metaObject()->className())),
                       drawn, window->rect());
            // A text whose letters reach past one of the widgets it is drawn in.
            for (QWidget *a = parent; !ink.isEmpty() && a && !AreaOfViewport(a); a = a->parentWidget()) {
                // ink and the rectangle of a are both in a's coordinates at this point. The climb
                // ends at a scroll area's viewport, as text beyond that can be scrolled to.
                if (!a->rect().contains(ink)) {
                    report(QStringLiteral("%1 (%2) \"%3\" in %4")
                               .arg(NameOf(w), QString::fromLatin1(w->metaObject()->className()), text, NameOf(a)),
                           ink, a->rect());
                    // The innermost widget that cuts the text is named; those further out would
                    // only repeat it.
                    break;
                }
                if (a->isWindow())
                    break;
                // Moves the ink into the coordinates of the next widget out, which the following
                // round compares it with.
                ink.translate(a->pos());
            }
        }
    });
    out.removeDuplicates();
    return out;
}

QStringList OverlappingTexts(QWidget *window)
{
    QStringList out;
    const QString name = WindowName(window);
    EachPage(window, [&](QWidget *page) {
        // Ink is in the parent's coordinates, so only the texts of siblings can be compared
        // directly. That is why they are grouped by parent.
        QHash<QWidget *, QList<QPair<QWidget *, QRect>>> byParent;
        QHash<QWidget *, QString> texts;
        for (QWidget *w : ShownIn(page)) {
            QString text;
            const QRect ink = TextInk(w, &text);
            if (ink.isEmpty() || !w->parentWidget())
                continue;
            texts[w] = text;
            byParent[w->parentWidget()] << qMakePair(w, ink);
        }
        // A group box's title line (its descenders included) under a widget
        // the box holds.
        for (QWidget *w : ShownIn(page)) {
            // A title's ink is grouped under the box's parent, so the pairs below do not set it
            // against the box's own children; this loop does.
            auto *box = qobject_cast<QGroupBox *>(w);
            const QString title = box ? Plain(box->title()) : QString();
            if (title.trimmed().isEmpty())
                continue;
            const QRect label = TitleRect(box);
            const QFontMetrics fm = box->fontMetrics();
            // The title's line is centred in the label: a font 14 high in a label from 0 that is
            // 20 high covers rows 3 to 16. The children's geometry is in the box's coordinates
            // too, so the two can be intersected.
            const QRect line = QRect(label.left(), label.top() + (label.height() - fm.height()) / 2,
                                     fm.horizontalAdvance(title), fm.height())
                                   .intersected(box->rect());
            for (QWidget *inner : box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (inner->isVisible() && !inner->isWindow() && inner->geometry().intersects(line))
                    out << QStringLiteral("%1 / %2 over %3 title \"%4\"")
                               .arg(name, DescriptionOf(inner), DescriptionOf(box), title);
        }
        // j starts after i, so each pair is reported once. The hash is keyed by pointers and its
        // order is not fixed, so the order of these entries can differ between runs.
        for (const auto &siblings : byParent)
            for (int i = 0; i < siblings.size(); ++i)
                for (int j = i + 1; j < siblings.size(); ++j)
                    if (siblings[i].second.intersects(siblings[j].second))
                        out << QStringLiteral("%1 / %2 \"%3\" over %4 \"%5\"")
                                   .arg(name, NameOf(siblings[i].first), texts[siblings[i].first],
                                        NameOf(siblings[j].first), texts[siblings[j].first]);
    });
    out.removeDuplicates();
    return out;
}

QStringList LookAt(QWidget *window)
{
    // Each of the three goes through the pages by itself and relies on EachPage having restored
    // them.
    return ClippedTexts(window) + ClippedWidgets(window) + OverlappingTexts(window);
}

QStringList UnknownCuts(const QStringList &findings, const QStringList &knownCuts)
{
    QStringList out;
    for (const QString &entry : findings) {
        // A key is a widget name, a space, and words the finding must contain. "okButton Save"
        // covers an entry with " / okButton " and "Save" in it; a key of only a name covers all
        // entries that begin with that widget.
        bool known = false;
        for (const QString &key : knownCuts)
            known = known || (entry.contains(" / " + key.section(' ', 0, 0) + " ") && entry.contains(key.section(' ', 1)));
        if (!known)
            out << entry;
    }
    out.removeDuplicates();
    return out;
}

QStringList ShownTexts(QWidget *window)
{
    QStringList out;
    const QString name = WindowName(window);
    EachPage(window, [&](QWidget *page) {
        for (QWidget *w : ShownIn(page)) {
            QString text;
            if (auto *l = qobject_cast<QLabel *>(w)) {
                text = l->text();
                // Markup is turned into the text a reader sees. Other label text stays as set,
                // with any "&" in it, whereas button texts and titles go through Plain.
                if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
                    QTextDocument doc;
                    doc.setHtml(text);
                    text = doc.toPlainText();
                }
            } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
                text = Plain(b->text());
            } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
                text = Plain(g->title());
            }
            // A widget without an object name is left out, since NotSeenWhole looks entries up by
            // name.
            if (!text.isEmpty() && !w->objectName().isEmpty())
                out << QStringLiteral("%1 / %2 \"%3\"").arg(name, w->objectName(), text);
        }
    });
    out.removeDuplicates();
    return out;
}

QString NotSeenWhole(const QStringList &shown, const QStringList &findings, const QString &window, const QString &name,
                     const QString &text)
{
    // The space at the end keeps the name "ok" from matching "okButton".
    const QString widget = window + QStringLiteral(" / ") + name + QLatin1Char(' ');
    // The whole entry must be equal, so this has to be built just as ShownTexts writes it, for
    // example: Main / ok "Save". If it is missing, the answer lists what the widget shows instead.
    if (!shown.contains(widget + QLatin1Char('"') + text + QLatin1Char('"')))
        return QStringLiteral("not shown as \"%1\"; shown: %2").arg(text, shown.filter(widget).join(QLatin1Char('\n')));
    // The findings quote a text's first line.
    const QString quoted = QLatin1Char('"') + text.section(QLatin1Char('\n'), 0, 0);
    // An empty result means that the text is shown and no finding is about it. The quoted part has
    // no closing quote, so it matches the beginning of a longer text as well.
    QStringList about;
    for (const QString &entry : findings)
        if (entry.startsWith(widget) && entry.contains(quoted))
            about << entry;
    return about.join(QLatin1Char('\n'));
}
