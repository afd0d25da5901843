#pragma once
// The rules of the master screen pattern, apart from any window: which buttons the dataset
// state shows, the free code that 追加 proposes, and the checks of a typed name and code.

#include "model/GridModel.h"

#include <QString>
#include <functional>
#include <optional>

// The codes 追加 may propose, Lo to Hi, and the code proposed for an empty list.
struct TCodeRange {
    int Lo = 1;
    int Hi = 99;
    int Start = 1;
    bool Contains(int code) const { return code >= Lo && code <= Hi; }
};

// What a master screen offers besides 登録 and 取消.
struct TMasterButtonRule {
    bool CanInsert = true;            // 追加
    bool CanDelete = true;            // 削除
    bool EditButtonsAlways = false;   // 取消 and 登録 shown while browsing too (masters of fixed rows)
    bool CanCancel = true;            // 取消
    bool CloseOnlyBrowsing = false;   // 閉じる hidden while a row is edited
};

struct TMasterButtons {
    bool Insert = false;
    bool Delete = false;
    bool DeleteEnabled = false;
    bool Exec = false;
    bool Cancel = false;
    bool Close = true;
    bool CodeReadOnly = true;         // the code of a stored row never changes
};

// Browsing: 追加 and 削除 (enabled on a row that may go); editing or inserting: 取消 and 登録
// in their places. The code is typed only into a new row.
TMasterButtons MasterButtons(const TMasterButtonRule& rule, TDataSetState state, bool rowDeletable);

// The free-code search of 追加: counting up from the current row's code while the code is taken
// and at most Hi; past Hi, counting down from the current code while taken and at least Lo.
// Start for an empty list (no current code) or a result below Lo; nullopt when no code is free.
std::optional<int> FreeCode(const TCodeRange& range, const std::function<bool(int)>& taken,
                            std::optional<int> current);

// The message for a typed name that cannot be stored ("案内所名を入力してください", "… は20文字以内
// で入力してください"), empty when it can. maxLength 0: any length.
QString NameProblem(const QString& caption, const QString& name, int maxLength, bool required);

// A new row's code outside the range.
extern const QString CodeRefusedText;   // "このコードは使用できません"
