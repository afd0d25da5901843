/*
 * Turns one member record into the rich text of the panel: the colours are chosen first, then the
 * lines are put together and joined into one string, with no state kept between calls.
 */
#include "floor/MemberPanel.h"

#include "app/CommonProcedures.h"
#include "model/MemberDataModule.h"
#include "platform/JapaneseText.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString MemberPanelText(const TMemberRecord& m, const QString& className, bool expired)
{
    if (m.Number == 0) return u"会員以外です"_s;
    // A member without a sex recorded (a company) counts as of age.
    const int age = m.Sex != 0 ? CalcAge(m.Birth) : 20;
    const QString nameColor = m.Sex == 1 ? u"blue"_s : m.Sex == 2 ? u"red"_s : u"black"_s;
    const QString ageColor = age < 20 ? u"#c8c800"_s : age <= 120 ? u"black"_s : u"red"_s;
    const QString ageText = age < 0 || age > 120 ? u"???"_s : QString::number(age);
    QStringList lines;
    // Name, class and memo are escaped because the text is read as markup; a "<" in them would
    // otherwise start a tag.
    lines << u"氏名：<span style='color:%1'>%2</span>"_s.arg(nameColor, m.Name.toHtmlEscaped())
          << u"<span style='color:%1'>%2</span>才 来店回数 "_s.arg(ageColor, ageText) + AnsiFormat(u"%.0n"_s, {m.Raiten})
          << className.toHtmlEscaped()
          << u"精算ﾎﾟｲﾝﾄ "_s + AnsiFormat(u"%.0n"_s, {m.SeisanPoint}) + u"　来店ﾎﾟｲﾝﾄ "_s
                 + AnsiFormat(u"%.0n"_s, {m.RaitenPoint})
          << u"最終来店日 "_s + (m.LastCome.isValid() ? m.LastCome.toString(u"yyyy/MM/dd"_s) : u"****/**/**"_s)
                 + (expired ? u"　<b>期限切れ</b>"_s : QString())
          << m.Memo.toHtmlEscaped();
    return lines.join(u"<br>"_s);
}
