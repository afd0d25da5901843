#pragma once
// The program's look: the visual styles a terminal may choose ("Auric", "Aqua Light Slate",
// "Windows", the local setting "StyleName") as application style sheets, and the Japanese
// font names of the forms mapped to the fonts installed here.

#include <QColor>
#include <QString>
#include <QStringList>

// The style names a terminal may choose.
QStringList VisualStyleNames();
// The style sheet of a style; empty for an unknown name (the platform's own look).
QString VisualStyleSheet(const QString& styleName);
// Applies a style to the whole application (an unknown name clears the sheet).
void ApplyVisualStyle(const QString& styleName);
// The style last applied.
QString CurrentVisualStyle();
// The colour of button text in a style (menus draw their number glyphs in it).
QColor VisualStyleButtonTextColor(const QString& styleName);
// Maps "ＭＳ Ｐゴシック", "ＭＳ ゴシック", "MS UI Gothic", "Meiryo UI", "メイリオ",
// "ＭＳ 明朝" and "ＭＳ Ｐ明朝" to the installed CJK fonts. Idempotent.
void InstallFontSubstitutes();
