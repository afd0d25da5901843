/*
 * Keeps the style sheets in one table and finds them by name; the other style functions are
 * lookups in it. A name that is not found gives an empty sheet and the palette's button text
 * colour. ApplyVisualStyle works on qApp, so the QApplication must exist before it is called. The
 * font mapping is separate from the styles and shares no state with them.
 */
#include "app/forms/VisualStyle.h"

#include <QApplication>
#include <QColor>
#include <QFont>

using namespace Qt::StringLiterals;

namespace {

// ButtonText repeats the normal button colour of Sheet for code that paints by itself and cannot
// read it from the sheet. Change the two together: in "Auric", #2b2620 is QColor(0x2b, 0x26,
// 0x20).
struct TStyle {
    QString Name;
    QString Sheet;
    QColor ButtonText;
};

const std::vector<TStyle>& Styles()
{
    // Built on the first call and constant from then on, so the pointers Find hands out stay good.
    // Each sheet is a chain of adjacent literals that join into one, which is why the u prefix on
    // the first piece and the _s on the last cover the whole text. The order here is the order in
    // which VisualStyleNames lists the styles.
    static const std::vector<TStyle> styles = {
        // Dark panels with gold text and gold-edged buttons.
        {u"Auric"_s,
         u"QDialog, QMainWindow, QWidget#Panel2 { background: #2b2620; color: #f0d68a; }"
         "QLabel { color: #f0d68a; }"
         "QPushButton, QToolButton { color: #2b2620; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
         " stop:0 #f7e7b0, stop:1 #c9a544); border: 1px solid #8a6d1c; border-radius: 4px; padding: 4px 10px; }"
         "QPushButton:pressed, QToolButton:pressed { background: #b08d2e; }"
         "QPushButton:disabled, QToolButton:disabled { color: #7a6a4a; background: #4a4234; }"
         "QLineEdit, QComboBox { background: #fffaf0; color: #2b2620; border: 1px solid #8a6d1c; }"_s,
         QColor(0x2b, 0x26, 0x20)},
        // Light slate panels with aqua buttons.
        {u"Aqua Light Slate"_s,
         u"QDialog, QMainWindow, QWidget#Panel2 { background: #e6ebf0; color: #22313f; }"
         "QLabel { color: #22313f; }"
         "QPushButton, QToolButton { color: #0b2a3c; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
         " stop:0 #e8f7ff, stop:1 #8ccbea); border: 1px solid #4a90b8; border-radius: 6px; padding: 4px 10px; }"
         "QPushButton:pressed, QToolButton:pressed { background: #6bb6dc; }"
         "QPushButton:disabled, QToolButton:disabled { color: #8a98a6; background: #d0d8df; }"
         "QLineEdit, QComboBox { background: #ffffff; color: #22313f; border: 1px solid #7f9bb3; }"_s,
         QColor(0x0b, 0x2a, 0x3c)},
        // The plain grey of the classic desktop.
        {u"Windows"_s,
         u"QDialog, QMainWindow { background: #f0f0f0; color: #000000; }"
         "QPushButton, QToolButton { color: #000000; background: #e1e1e1; border: 1px solid #adadad; padding: 4px 10px; }"
         "QPushButton:pressed, QToolButton:pressed { background: #cce4f7; border-color: #005499; }"
         "QPushButton:disabled, QToolButton:disabled { color: #838383; background: #cccccc; }"
         "QLineEdit, QComboBox { background: #ffffff; color: #000000; border: 1px solid #7a7a7a; }"_s,
         QColor(Qt::black)},
    };
    return styles;
}

// Returns a reference so that ApplyVisualStyle can assign through it. The name is empty until a
// style is first applied.
QString& Current()
{
    static QString name;
    return name;
}

// The comparison is exact and minds case: "auric" finds nothing. Callers must handle the null
// result.
const TStyle* Find(const QString& name)
{
    for (const TStyle& s : Styles())
        if (s.Name == name) return &s;
    return nullptr;
}

} // namespace

QStringList VisualStyleNames()
{
    QStringList names;
    for (const TStyle& s : Styles()) names << s.Name;
    return names;
}

QString VisualStyleSheet(const QString& styleName)
{
    const TStyle* s = Find(styleName);
    return s ? s->Sheet : QString();
}

QColor VisualStyleButtonTextColor(const QString& styleName)
{
    const TStyle* s = Find(styleName);
    return s ? s->ButtonText : QApplication::palette().color(QPalette::ButtonText);
}

void ApplyVisualStyle(const QString& styleName)
{
    // The name is kept even when the table lacks it, so CurrentVisualStyle returns what was asked
    // for and not what took effect.
    Current() = styleName;
    const QString sheet = VisualStyleSheet(styleName);
    // Setting the application's sheet makes Qt restyle its widgets, which is costly, so an
    // unchanged sheet is not set again. Two unknown names in a row both give the empty sheet and
    // cause one change at most.
    if (qApp->styleSheet() != sheet) qApp->setStyleSheet(sheet);
}

QString CurrentVisualStyle()
{
    return Current();
}

void InstallFontSubstitutes()
{
    const QStringList gothic = {u"Noto Sans CJK JP"_s, u"IPAPGothic"_s, u"IPAGothic"_s};
    const QStringList mincho = {u"Noto Serif CJK JP"_s, u"IPAPMincho"_s, u"IPAMincho"_s};
    // Qt turns to substitutes when the named font is missing and tries them in list order. A name
    // that already has some is left alone, so a mapping made earlier wins over this one.
    for (const QString& name : {u"ＭＳ Ｐゴシック"_s, u"ＭＳ ゴシック"_s, u"MS UI Gothic"_s, u"Meiryo UI"_s, u"メイリオ"_s})
        if (QFont::substitutes(name).isEmpty()) QFont::insertSubstitutions(name, gothic);
    for (const QString& name : {u"ＭＳ 明朝"_s, u"ＭＳ Ｐ明朝"_s})
        if (QFont::substitutes(name).isEmpty()) QFont::insertSubstitutions(name, mincho);
}
