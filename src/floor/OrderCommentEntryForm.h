#pragma once
// The order comment ("オーダーコメント") of an item that asks one: the item's name and price,
// the comment (at most 20 characters) and "キャンセル". Enter confirms; an
// empty or too long comment is refused with a warning and the dialog stays open.
//
//     TOrderCommentEntryForm form(this);
//     if (form.Execute(item.Name, price) == mrOk) comment = form.Comment();

#include "app/forms/BaseForm.h"
#include "platform/Currency.h"

class QLabel;
class QLineEdit;

class TOrderCommentEntryForm : public TBaseForm {
    Q_OBJECT
public:
    static constexpr int MaxLength = 20;

    explicit TOrderCommentEntryForm(QWidget* parent = nullptr);

    // mrOk when a valid comment was confirmed.
    int Execute(const QString& itemName, Currency price);
    QString Comment() const;

    void done(int result) override;

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLabel* ItemNameLabel;
    QLabel* PriceLabel;
    QLineEdit* CommentEdit;
};
