// Cost of building the hidden tuning screen: the start-up step that makes the
// window and applies the form and the layout builder, each time in a fresh process
// (the first build pays for the screen's styles, palettes, fonts and pictures, as
// the manager's start does; what any window pays first is paid before the clock
// starts). Its floor is the same widget tree built bare, in fresh processes of
// its own and alternating with it: every widget as the nearest Qt class it derives
// from (a Qwt control as a plain QWidget), with the same parent, geometry, text
// and visibility, and nothing of the program's styles, palettes, fonts, pictures
// or connections. The tree is read from one build of the screen first.
#include "BenchSupport.h"
#include "ManagerStart.h"
#include "MyDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int Starts = 9;
constexpr double AimRatio = 5.0;

// The processor time of this thread: on a machine shared with other work it does
// not grow with the waits for a processor, as the clock does.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

using Make = std::function<QWidget *(QWidget *parent)>;

template <class T>
Make make()
{
    return [](QWidget *parent) -> QWidget * { return new T(parent); };
}

// The Qt classes a bare widget is made as, by class name.
const QHash<QByteArray, Make> &bareClasses()
{
    static const QHash<QByteArray, Make> classes = {
        {"QMainWindow", make<QMainWindow>()},   {"QDialog", make<QDialog>()},
        {"QWidget", make<QWidget>()},           {"QFrame", make<QFrame>()},
        {"QLabel", make<QLabel>()},             {"QPushButton", make<QPushButton>()},
        {"QToolButton", make<QToolButton>()},   {"QCheckBox", make<QCheckBox>()},
        {"QRadioButton", make<QRadioButton>()}, {"QComboBox", make<QComboBox>()},
        {"QLineEdit", make<QLineEdit>()},       {"QTextBrowser", make<QTextBrowser>()},
        {"QSlider", make<QSlider>()},           {"QScrollBar", make<QScrollBar>()},
        {"QDial", make<QDial>()},               {"QSpinBox", make<QSpinBox>()},
        {"QProgressBar", make<QProgressBar>()}, {"QGroupBox", make<QGroupBox>()},
        {"QTabWidget", make<QTabWidget>()},     {"QStackedWidget", make<QStackedWidget>()},
        {"QListWidget", make<QListWidget>()},   {"QTableWidget", make<QTableWidget>()},
        {"QScrollArea", make<QScrollArea>()},   {"QMenuBar", make<QMenuBar>()},
        {"QMenu", make<QMenu>()},
    };
    return classes;
}

QByteArray bareClassOf(const QWidget *w)
{
    for (const QMetaObject *m = w->metaObject(); m; m = m->superClass()) {
        if (bareClasses().contains(m->className()))
            return m->className();
    }
    return "QWidget";
}

// Children a Qt widget makes for itself (a table's headers, a scroll area's
// viewport and bars, a combo box's list): its bare twin makes them again.
bool madeByItsParent(const QWidget *w)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    const QWidget *p = w->parentWidget();
    if (!p)
        return false;
    for (const char *compound : {"QAbstractItemView", "QAbstractSpinBox", "QComboBox"}) {
        if (p->inherits(compound) && w->objectName().isEmpty())
            return true;
    }
    return false;
}

QString textOf(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    return QString();
}

// One line per widget, parents first: index, parent index, bare class, geometry,
// explicitly hidden, the class it was, and its text (percent-encoded).
QByteArray describe(QWidget *top)
{
    QByteArray out;
    QHash<const QWidget *, int> index;
    std::function<void(QWidget *, int)> walk = [&](QWidget *w, int parent) {
        int own = parent;
        if (madeByItsParent(w)) {
            // What a scroll area shows lies on its viewport; the rest is the twin's own.
            if (w->objectName() != QLatin1String("qt_scrollarea_viewport"))
                return;
        } else {
            own = index.size();
            index.insert(w, own);
            const QRect g = w->geometry();
            const bool hidden = w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden();
            out += QByteArray::number(own) + '\t' + QByteArray::number(parent) + '\t' + bareClassOf(w) + '\t' +
                   QByteArray::number(g.x()) + ' ' + QByteArray::number(g.y()) + ' ' + QByteArray::number(g.width()) +
                   ' ' + QByteArray::number(g.height()) + '\t' + (hidden ? '1' : '0') + '\t' +
                   w->metaObject()->className() + '\t' + textOf(w).toUtf8().toPercentEncoding() + '\n';
        }
        for (QObject *child : w->children()) {
            if (auto *cw = qobject_cast<QWidget *>(child))
                walk(cw, own);
        }
    };
    walk(top, -1);
    return out;
}

QWidget *buildBare(const QList<QByteArray> &lines)
{
    QVector<QWidget *> made;
    made.reserve(lines.size());
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 7)
            continue;
        const int parent = f[1].toInt();
        QWidget *w = bareClasses().value(f[2], make<QWidget>())(parent >= 0 ? made.value(parent) : nullptr);
        const QList<QByteArray> g = f[3].split(' ');
        w->setGeometry(g.value(0).toInt(), g.value(1).toInt(), g.value(2).toInt(), g.value(3).toInt());
        const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(f[6]));
        if (!text.isEmpty()) {
            if (auto *l = qobject_cast<QLabel *>(w))
                l->setText(text);
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                b->setText(text);
            else if (auto *box = qobject_cast<QGroupBox *>(w))
                box->setTitle(text);
        }
        if (f[4] == "1")
            w->hide();
        made << w;
    }
    return made.value(0);
}

// What any start of the manager has done before: a window with text polished and
// its fonts resolved (the first font query loads the font configuration).
void warmUp()
{
    QDialog before;
    QLabel label(QStringLiteral("ORVI"), &before);
    before.ensurePolished();
    label.ensurePolished();
    (void)label.sizeHint();
}

// One build in this process: "--screen" the tuning screen, "--floor FILE" the
// bare tree FILE describes, "--describe" the tree of the screen. Prints the
// milliseconds, the processor milliseconds and the number of widgets.
int buildOnce(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QByteArray mode = argv[1];
    QList<QByteArray> tree;
    if (mode == "--floor") {
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::ReadOnly))
            return 2;
        tree = f.readAll().split('\n');
    }
    warmUp();
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs();
    QWidget *screen = nullptr;
    if (mode == "--floor") {
        // The same application style as the screen's build sets.
        if (QStyle *style = QStyleFactory::create(QStringLiteral("windows")))
            QApplication::setStyle(style);
        screen = buildBare(tree);
    } else {
        screen = BuildTuningScreen();
    }
    const qint64 all = t.nsecsElapsed();
    const double cpu = cpuMs() - cpu0;
    if (!screen)
        return 2;
    if (mode == "--describe")
        std::fputs(describe(screen).constData(), stdout);
    else
        std::printf("%.1f %.1f %d\n", all / 1e6, cpu, int(screen->findChildren<QWidget *>().size()) + 1);
    delete screen;
    return 0;
}

bool run(const QStringList &arguments, QByteArray &output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    output = p.readAllStandardOutput();
    return true;
}

struct Side {
    QVector<double> ms, cpu;
    QByteArray widgets;
    bool add(const QByteArray &output)
    {
        const QList<QByteArray> f = output.trimmed().split(' ');
        if (f.size() != 3)
            return false;
        ms << f[0].toDouble();
        cpu << f[1].toDouble();
        widgets = f[2];
        return true;
    }
};

}

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]).startsWith("--"))
        return buildOnce(argc, argv);
    QCoreApplication app(argc, argv);
    QByteArray tree;
    QTemporaryFile treeFile;
    if (!run({"--describe"}, tree) || tree.isEmpty() || !treeFile.open() || treeFile.write(tree) != tree.size() ||
        !treeFile.flush())
        return CannotMeasure(QStringLiteral("the tuning screen's widget tree could not be read"));
    Side screen, floor;
    for (int i = 0; i < Starts; ++i) {
        QByteArray a, b;
        if (!run({"--screen"}, a) || !screen.add(a) || !run({"--floor", treeFile.fileName()}, b) || !floor.add(b))
            return CannotMeasure(QStringLiteral("a build did not finish"));
    }
    BenchReport report(QStringLiteral("building the hidden tuning screen (%1 widgets), median of %2 fresh processes "
                                      "each, alternating:")
                           .arg(QString::fromLatin1(screen.widgets))
                           .arg(Starts));
    report.Note(QStringLiteral("floor: the same tree built bare with Qt widgets alone (%1 widgets)")
                    .arg(QString::fromLatin1(floor.widgets)));
    // Processor time decides: on a machine shared with other work the clock also
    // counts the waits for a processor.
    report.Compare(QStringLiteral("tuning screen, processor time"), Median(screen.cpu),
                   QStringLiteral("bare tree, processor time"), Median(floor.cpu), QStringLiteral("ms"), AimRatio);
    report.Note(QStringLiteral("clock time: tuning screen %1 ms, bare tree %2 ms")
                    .arg(Median(screen.ms), 0, 'f', 1)
                    .arg(Median(floor.ms), 0, 'f', 1));
    return report.Finish();
}
