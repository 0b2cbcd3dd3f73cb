#include "VUMeter.h"

#include "BackdropBar.h"

#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace {

// The meter's own background, as its style sheet gives it.
const QColor kMeterBackground(247, 238, 225);

// What one bar picture is drawn from.
struct Picture {
    int looks, value, minimum, maximum;
    uint state;
    int width, height, ratio;
    bool operator==(const Picture &o) const
    {
        return looks == o.looks && value == o.value && minimum == o.minimum && maximum == o.maximum
               && state == o.state && width == o.width && height == o.height && ratio == o.ratio;
    }
};

uint qHash(const Picture &p, uint seed = 0)
{
    for (uint part : {uint(p.looks), uint(p.value), uint(p.minimum), uint(p.maximum), p.state, uint(p.width),
                      uint(p.height), uint(p.ratio)})
        seed ^= part + 0x9e3779b9u + (seed << 6) + (seed >> 2);
    return seed;
}

// A bar stands on the meter's background, its margin included, so that a
// changed bar is repainted alone: with sixteen rows of meters moving each
// second, repainting every widget under each bar was most of the manager's
// work. Bars of one look draw the same pixels for one value, so each such
// picture is drawn by the style once and copied after that.
class MeterBar : public BackdropBar
{
public:
    explicit MeterBar(QWidget *parent) : BackdropBar(parent) { SetBackdrop(kMeterBackground); }

    // A meter shows no text, yet each new level made the bar format its
    // percentage, value and range in the locale's digits only to decide whether
    // to repaint: a quarter of what setting a level cost.
    QString text() const override { return isTextVisible() ? BackdropBar::text() : QString(); }

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::StyleChange:
        case QEvent::ParentChange:
        case QEvent::PaletteChange:
            m_looks = -1;
            break;
        default:
            break;
        }
        return BackdropBar::event(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        const qreal ratio = devicePixelRatioF();
        const Picture key{looks(),        option.progress, option.minimum, option.maximum,
                          uint(option.state), width(),     height(),       qRound(ratio * 100)};
        // The pictures of every look and level ever shown: a few hundred small
        // ones at most, unless looks keep changing.
        static QHash<Picture, QPixmap> pictures;
        auto found = pictures.constFind(key);
        if (found == pictures.constEnd()) {
            if (pictures.size() >= 4096)
                pictures.clear();
            QPixmap picture(size() * ratio);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Backdrop());
            QPainter painter(&picture);
            painter.setPen(QPen(palette().brush(foregroundRole()), 1));
            painter.setBackground(palette().brush(backgroundRole()));
            painter.setFont(font());
            style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
            painter.end();
            found = pictures.insert(key, picture);
        }
        QPainter(this).drawPixmap(0, 0, *found);
    }

private:
    // The style sheets of the bar and its ancestors and its palette, which
    // make its look, as a number that stands for exactly those.
    int looks()
    {
        if (m_looks < 0) {
            static QHash<QString, int> known;
            QString looks;
            for (const QWidget *w = this; w; w = w->parentWidget())
                looks += w->styleSheet() + QChar(0);
            const QPalette colours = palette();
            for (int group = 0; group < QPalette::NColorGroups; ++group)
                for (int role = 0; role < QPalette::NColorRoles; ++role)
                    looks += QString::number(
                                 colours.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).rgba(), 16)
                             + QLatin1Char(',');
            m_looks = known.value(looks, int(known.size()));
            known.insert(looks, m_looks);
        }
        return m_looks;
    }

    int m_looks = -1;
};

// Setup styles: bars 1-3 (upper meter) and 4-6 (lower meter).
const char *const kSetupStyles[6] = {
    "QProgressBar:horizontal {background: rgb(247, 238, 225); border:0px; margin-top: 1px;} QProgressBar::chunk "
    "{background-color: #55ff00;width: 3px; border:0.5px solid black;}",
    "QProgressBar:horizontal {background: rgb(247, 238, 225); border:0; margin-top: 1px;} QProgressBar::chunk "
    "{background-color: #fce702;width: 3px; border:0.5px solid black;}",
    "QProgressBar:horizontal {background: rgb(247, 238, 225); border:0; margin-top: 1px;} QProgressBar::chunk "
    "{background-color: red;width: 3px; border:0.5px solid black;}",
    "QProgressBar:horizontal {background: rgb(247, 238, 225); margin-bottom: 0px;} QProgressBar::chunk "
    "{background-color: #55ff00;width: 3px; border:0.5px solid black;}",
    "QProgressBar:horizontal {background: rgb(247, 238, 225); margin-bottom: 0px;} QProgressBar::chunk "
    "{background-color: #fce702;width: 3px; border:0.5px solid black;}",
    "QProgressBar:horizontal {background: rgb(247, 238, 225); margin-bottom: 0px;} QProgressBar::chunk "
    "{background-color: red;width: 3px; border:0.5px solid black;}",
};

const char *const kUpperScheme = "QProgressBar:horizontal {background: black; border:0; margin-top: 1px;} "
                                 "QProgressBar::chunk {background-color: %1;width: 3px;margin: 0.5px;}";
const char *const kLowerScheme = "QProgressBar:horizontal {background: black; margin-bottom: 0px;} "
                                 "QProgressBar::chunk {background-color: %1;width: 3px;margin: 0.5px;}";

const int kRanges[3] = {VUMeter::Green, VUMeter::Yellow, VUMeter::Red};

}

VUMeter::VUMeter() = default;

void VUMeter::Setup()
{
    setStyleSheet(QStringLiteral("border:0px; background: rgb(247, 238, 225); border-radius: 0px;"));
    setMaximumWidth(100);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setColumnCount(3);
    setRowCount(2);
    for (int c = 0; c < 3; ++c)
        setColumnWidth(c, kRanges[c]);
    setRowHeight(0, 12);
    setRowHeight(1, 10);
    // Each bar is made where it stays, on the table's viewport, so that it takes
    // its styles once.
    for (int i = 0; i < 6; ++i) {
        auto *bar = new MeterBar(viewport());
        bar->setStyleSheet(QString::fromLatin1(kSetupStyles[i]));
        bar->setTextVisible(false);
        bar->setRange(0, kRanges[i % 3]);
        bar->setValue(0);
        bar->setMaximumWidth(kRanges[i % 3]);
        bar->setMaximumHeight(10);
        m_bars[size_t(i)] = bar;
        setCellWidget(i / 3, i % 3, bar);
    }
    m_amber = false;
}

void VUMeter::setLevel(int first, int level)
{
    int segments[3];
    if (level <= Green) {
        segments[0] = level;
        segments[1] = 0;
        segments[2] = 0;
    } else if (level <= Green + Yellow - 1) {
        segments[0] = Green;
        segments[1] = level - Green;
        segments[2] = 0;
    } else {
        segments[0] = Green;
        segments[1] = Yellow;
        segments[2] = level - (Green + Yellow);
    }
    // A segment outside its bar's range (levels below 0 or above 100) leaves
    // that bar as it was.
    // A progress bar repaints itself at once on every visible change; with 16
    // rows of meters refreshed together, the bars are painted together at the
    // next pass of the event loop instead (enabling updates again schedules the
    // bar's repaint).
    for (int i = 0; i < 3; ++i) {
        QProgressBar *bar = m_bars[size_t(first + i)];
        if (!bar || segments[i] < 0 || segments[i] > kRanges[i] || bar->value() == segments[i])
            continue;
        if (!bar->updatesEnabled()) {
            bar->setValue(segments[i]);
            continue;
        }
        bar->setUpdatesEnabled(false);
        bar->setValue(segments[i]);
        bar->setUpdatesEnabled(true);
    }
}

void VUMeter::SetLevel1(int level)
{
    setLevel(0, level);
}

void VUMeter::SetLevel3(int level)
{
    setLevel(3, level);
}

void VUMeter::SetLevel2(int level)
{
    setLevel(6, level);
}

void VUMeter::SetLevel4(int level)
{
    setLevel(9, level);
}

void VUMeter::setScheme(bool scheme)
{
    if (scheme == m_amber)
        return;
    m_amber = scheme;
    ApplyColourScheme();
}

void VUMeter::ShowFirstRows(bool scheme)
{
    m_rowsHidden = false;
    showRow(0);
    showRow(1);
    setScheme(scheme);
}

void VUMeter::HideFirstRows(bool scheme)
{
    m_rowsHidden = true;
    hideRow(0);
    hideRow(1);
    setScheme(scheme);
}

void VUMeter::ApplyColourScheme()
{
    const QString green = m_amber ? QStringLiteral("#fce702") : QStringLiteral("#55ff00");
    const QString red = m_amber ? QStringLiteral("#fce702") : QStringLiteral("red");
    const std::pair<int, QString> styles[4] = {
        {1, QString::fromLatin1(kUpperScheme).arg(green)},
        {3, QString::fromLatin1(kUpperScheme).arg(red)},
        {4, QString::fromLatin1(kLowerScheme).arg(green)},
        {6, QString::fromLatin1(kLowerScheme).arg(red)},
    };
    for (const auto &s : styles)
        if (QProgressBar *bar = Bar(s.first))
            bar->setStyleSheet(s.second);
}

int VUMeter::total(int first) const
{
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        if (QProgressBar *bar = m_bars[size_t(first + i)])
            sum += bar->value();
    return sum;
}

int VUMeter::Level1Total() const
{
    return total(0);
}

int VUMeter::Level3Total() const
{
    return total(3);
}
