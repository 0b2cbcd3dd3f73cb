/*
 * Turns typed text and font settings into the HTML of a conversation view. ShownText prepares the
 * message, FontOf and FontTag turn the settings text into an opening font tag, and Block joins
 * these with sender, time and marker and closes the tag. No state is kept between calls, but their
 * order matters: Block inserts its text without escaping, so the text has to pass through
 * ShownText first.
 */
#include "ChatMessage.h"

#include <QRegularExpression>
#include <QStringList>

namespace ChatMessage {

const char *const PrivateMarker = "<FONT COLOR=red> [Private Message] </FONT>";

namespace {
struct Smiley {
    const char *code;
    const char *image;
};
const Smiley Smileys[] = {
    {":)", ":/ORVI/Images/smileyface.png"}, {":(", ":/ORVI/Images/sadface.png"},
    {":D", ":/ORVI/Images/laughface.png"},  {":P", ":/ORVI/Images/naughtyface.png"},
    {":|", ":/ORVI/Images/nosayface.png"},  {":O", ":/ORVI/Images/wonderface.png"},
};
// FontOf repeats the 8 and the 50 as numbers, so they have to change together with this text.
const char *const DefaultFontText = "0*0*0*MS Shell Dlg 2*8*50";
}

QString ShownText(const QString &typed)
{
    static const QRegularExpression trailingSpace(QStringLiteral("\\s+$"));
    QString text = typed;
    text.remove(trailingSpace);
    // Escaping comes before the smileys; the other way round the picture tags would show as text.
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    // Later codes also run over tags already inserted, so an image path must not contain a code.
    for (const Smiley &s : Smileys)
        text.replace(QLatin1String(s.code), QStringLiteral("<img src=\"%1\">").arg(QLatin1String(s.image)));
    return text;
}

QFont FontOf(const QString &fontText)
{
    QStringList f = fontText.split(QLatin1Char('*'));
    bool sizeOk = false, weightOk = false;
    int size = 0, weight = 0;
    if (f.size() == 6) {
        size = f.at(4).toInt(&sizeOk);
        weight = f.at(5).toInt(&weightOk);
    }
    // One bad number discards the whole setting: "1*0*0*Arial*0*50" has size 0 and gives the plain
    // default, without Arial or the underline.
    if (!sizeOk || !weightOk || size <= 0 || weight < 0 || weight > 99) {
        f = QString::fromLatin1(DefaultFontText).split(QLatin1Char('*'));
        size = 8;
        weight = 50;
    }
    // By now f has six fields, from the setting or from the default, so the reads at 0 to 3 stay
    // in range.
    QFont font(f.at(3));
    font.setPointSize(size);
    font.setWeight(weight);
    font.setUnderline(f.at(0) == QLatin1String("1"));
    font.setStrikeOut(f.at(1) == QLatin1String("1"));
    font.setItalic(f.at(2) == QLatin1String("1"));
    return font;
}

QString FontTag(const QFont &font, const QString &color)
{
    QString tag = QStringLiteral("<FONT  style=\"font-family:") + font.family() + QLatin1Char(';');
    tag += QStringLiteral("font-size:") + QString::number(font.pointSize()) + QStringLiteral("pt;");
    tag += QStringLiteral("font-weight:") + QString::number(font.weight()) + QLatin1Char(';');
    tag += font.italic() ? QStringLiteral("font-style: italic;") : QStringLiteral("font-style: normal;");
    if (font.strikeOut())
        tag += QStringLiteral("text-decoration: line-through;");
    if (font.underline())
        tag += QStringLiteral("text-decoration: underline;");
    tag += QStringLiteral("color:") + color + QStringLiteral(";\">");
    return tag;
}

QString SenderName(const QString &userButtonText)
{
    // "Operator (101)" gives "Operator ", with the space before the bracket kept.
    return userButtonText.section(QLatin1Char('('), 0, 0);
}

QString Block(const QString &sender, const QString &time, const QString &fontTag, const QString &text,
              const QString &privateMarker)
{
    // The sender's name is the engine's: shown as written.
    return QStringLiteral("<html><body><table  width='100%' border='0' bgcolor='#E1E1E1'><tr><td>")
           + sender.toHtmlEscaped() + QStringLiteral(" says") + QStringLiteral("</td><td align='right'>") + time
           + QStringLiteral("</td></tr></table>") + fontTag + text + privateMarker + QStringLiteral("</FONT>")
           + QStringLiteral("</body></html>");
}

QString InputBoxLook(const QString &color)
{
    return QStringLiteral("border:0px;background-color: #faf6ef;color:") + color + QLatin1Char(';');
}

}
