/*
 * Turns tables of rows into the widgets of the tuning screen. For each index a row takes part in,
 * its make function creates and stores the widget, the common looks follow, then the row's setup
 * function and start visibility. Fonts and pictures come from caches that last as long as the
 * program. Setup functions that cast the widget do so without a check, so a row must pair them
 * with a make function of the matching kind.
 */
#include "BuilderRows.h"

#include "OrviThermo.h"
#include "ThumbLabel.h"
#include "ZIVButton.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QHash>
#include <QLineEdit>
#include <QPixmap>

namespace TuningBuild {

namespace {

// One load per picture for the whole screen (a pixmap is shared, not copied). A
// picture that does not load leaves the widget without one, silently.
const QPixmap &picture(const char *path)
{
    // Keyed by the pointer, not the characters: equal paths at two addresses load twice, and a
    // path must stay unchanged in memory, as a literal does. A failed load is kept too and not
    // retried.
    static QHash<const char *, QPixmap> cache;
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.insert(path, QPixmap(QString::fromLatin1(path)));
    return *it;
}

void text(QWidget *w, const Row &row, int i)
{
    // Only a text with "%d" is a format, so "Band %d" at index 0 reads "Band 1" and any other
    // percent sign in it must be doubled.
    const QString t = QString::fromUtf8(row.text).contains(QLatin1String("%d"))
                          ? QString::asprintf(row.text, i + 1)
                          : QString::fromUtf8(row.text);
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(t);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(t);
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(t);
    else
        w->setWindowTitle(t);
}

} // namespace

void thumbDefaults(QWidget *thumb)
{
    // A thumb shows its value as the pointer passes over it.
    thumb->setMouseTracking(true);
    // Set during creation, so a picture named in the row replaces it later.
    static_cast<QLabel *>(thumb)->setPixmap(picture(":/images/sliderThumb.png"));
}

void run(Ui &ui, const Row *rows, std::size_t count, int loop)
{
    for (int i = 0; i < loop; ++i) {
        for (std::size_t r = 0; r < count; ++r) {
            const Row &row = rows[r];
            // With first 10 and count 14 the row runs for indexes 10 to 23.
            if (i < row.first || i - row.first >= row.count)
                continue;
            // The parent is looked up at this moment, so whatever builds it must have run before;
            // a null parent makes a top-level widget.
            QWidget *w = row.make(ui, row.parent(ui), row, i);
            if (row.name)
                w->setObjectName(QLatin1String(row.name));
            // The advance counts from index 0, not from first: step 30 puts a row starting at
            // index 10 at x + 300.
            if (!row.rect.isNull())
                w->setGeometry(row.rect.translated(row.step * i, row.stepY * i));
            if (row.look != NoLook)
                w->setPalette(palette(ui, row.look));
            if (row.type.family != NoFont)
                w->setFont(font(row.type));
            if (row.text)
                text(w, row, i);
            if (row.picture) {
                if (auto *label = qobject_cast<QLabel *>(w))
                    label->setPixmap(picture(row.picture));
                else if (auto *button = qobject_cast<QAbstractButton *>(w))
                    button->setIcon(QIcon(picture(row.picture)));
            }
            if (row.toolTip)
                w->setToolTip(QString::fromUtf8(row.toolTip));
            // Runs after the common settings, so it can override them.
            if (row.setup)
                row.setup(w, row, i);
            if (i >= row.hiddenFrom)
                w->hide();
        }
    }
}

const QFont &font(const Type &type)
{
    static QHash<quint32, QFont> fonts;
    // Points and weight get eight bits each; a value above 255 would spill into the next field and
    // could fetch another type's font.
    const quint32 key = quint32(type.family) | quint32(type.points) << 4 | quint32(type.weight) << 12 |
                        quint32(type.bold) << 20 | quint32(type.underline) << 21;
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        QFont f;
        if (type.family == Arial)
            f.setFamily(QStringLiteral("Arial"));
        else if (type.family == ShellDlg)
            f.setFamily(QStringLiteral("MS Shell Dlg"));
        f.setPointSize(type.points);
        f.setBold(type.bold);
        f.setItalic(false);
        f.setUnderline(type.underline);
        f.setStrikeOut(false);
        // Comes after setBold because it sets the final weight; a bold type ignores its own
        // weight.
        f.setWeight(type.bold ? 75 : type.weight);
        it = fonts.insert(key, f);
    }
    return *it;
}

void enable(QWidget *w, const Row &, int)
{
    w->setEnabled(true);
}

void tick(QWidget *w, const Row &, int)
{
    static_cast<QCheckBox *>(w)->setChecked(true);
}

void readOnly(QWidget *w, const Row &, int)
{
    static_cast<QLineEdit *>(w)->setReadOnly(true);
}

void plainMeter(QWidget *w, const Row &row, int)
{
    auto *t = static_cast<OrviThermo *>(w);
    t->setScale(0.0, row.arg);
    t->setFillColor(Qt::green);
}

void horizontalMeter(QWidget *w, const Row &row, int i)
{
    plainMeter(w, row, i);
    auto *t = static_cast<OrviThermo *>(w);
    t->setOrientation(Qt::Horizontal);
    t->setScalePosition(QwtThermo::NoScale);
}

void indexProperty(QWidget *w, const Row &, int i)
{
    w->setProperty("INDEX", i);
}

// Needs a row with a rectangle, since the icon size is taken from there.
void iconSized(QWidget *w, const Row &row, int)
{
    // The button takes its kind's picture as icon and outline when it is made.
    static_cast<QAbstractButton *>(w)->setIconSize(row.rect.size());
}

void pictureButton(QWidget *w, const Row &row, int i)
{
    iconSized(w, row, i);
    w->setMouseTracking(true);
}

void selectorFont(QWidget *w)
{
    w->setFont(font({Arial, 7}));
}

QRadioButton *radio(const char *name, const Type &type)
{
    // Without a parent, the button belongs to the caller until a layout or parent takes it.
    auto *b = new QRadioButton;
    b->setObjectName(QLatin1String(name));
    b->setEnabled(true);
    b->setFont(font(type));
    return b;
}

QGroupBox *radioGroup(QWidget *parent, const QRect &rect, std::initializer_list<QRadioButton *> buttons)
{
    auto *box = new QGroupBox(parent);
    box->setGeometry(rect);
    auto *layout = new QHBoxLayout;
    for (QRadioButton *b : buttons)
        layout->addWidget(b);
    box->setLayout(layout);
    return box;
}

} // namespace TuningBuild
