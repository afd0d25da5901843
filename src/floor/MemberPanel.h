#pragma once
// The member panel of the counter screens (check-in, reservation): "会員以外です" without a
// member; otherwise the name coloured by sex, the age coloured by whether the guest is of age,
// the visits, the class, both point balances, the last visit, the expiry mark and the memo,
// as rich text for one label.

#include <QString>

struct TMemberRecord;

QString MemberPanelText(const TMemberRecord& member, const QString& className, bool expired);
