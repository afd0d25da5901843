/*
 * Asks for the comment to one ordered item in a modal dialog. Execute shows the item and its
 * price; Enter in the edit field is caught by the event filter and leads to done(mrOk), which
 * checks the text before the base class may close the dialog. After mrOk the caller fetches the
 * text with Comment().
 */
#include "floor/OrderCommentEntryForm.h"

#include "app/PromptService.h"
#include "app/forms/FormScaling.h"
#include "platform/JapaneseText.h"
#include "schema/ColumnLimit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TOrderCommentEntryForm::TOrderCommentEntryForm(QWidget* parent)
    : TBaseForm(u"OrderCommentEntryForm"_s, parent)
{
    setWindowTitle(u"オーダーコメント"_s);
    resize(480, 220);
    (new QLabel(u"商品名"_s, this))->setGeometry(20, 16, 70, 30);
    ItemNameLabel = new QLabel(this);
    ItemNameLabel->setObjectName(u"ItemNameLabel"_s);
    ItemNameLabel->setGeometry(100, 16, 360, 30);
    (new QLabel(u"金額"_s, this))->setGeometry(20, 52, 70, 30);
    PriceLabel = new QLabel(this);
    PriceLabel->setObjectName(u"PriceLabel"_s);
    PriceLabel->setGeometry(100, 52, 200, 30);
    (new QLabel(u"コメント"_s, this))->setGeometry(20, 96, 70, 36);
    CommentEdit = new QLineEdit(this);
    CommentEdit->setObjectName(u"CommentEdit"_s);
    CommentEdit->setGeometry(100, 96, 360, 36);
    LimitToColumn(CommentEdit, u"OrderTemp"_s, u"Comment"_s, MaxLength);
    // The filter sees a key before the edit field does; eventFilter depends on this.
    CommentEdit->installEventFilter(this);
    CloseButton()->setText(u"キャンセル"_s);
    CloseButton()->setGeometry(340, 156, 120, 48);
}

void TOrderCommentEntryForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

int TOrderCommentEntryForm::Execute(const QString& itemName, Currency price)
{
    ItemNameLabel->setText(itemName);
    // Rounded to a whole number and grouped, 1234 as "1,234", before ToZenkaku converts it.
    PriceLabel->setText(ToZenkaku(QLocale(QLocale::Japanese).toString(qlonglong(price.Round()))));
    CommentEdit->setFocus();
    return exec();
}

QString TOrderCommentEntryForm::Comment() const { return CommentEdit->text(); }

void TOrderCommentEntryForm::done(int result)
{
    // Only an OK with AuthorityOK() is checked; cancelling passes straight to the base class,
    // whatever the field holds.
    if (result == mrOk && AuthorityOK()) {
        QString refusal;
        if (CommentEdit->text().isEmpty()) refusal = u"コメントを入力してください"_s;
        else if (CommentEdit->text().size() > MaxLength) refusal = u"コメントは半角で20文字までです"_s;
        if (!refusal.isEmpty()) {
            Prompt().Warning(refusal);
            CommentEdit->setFocus();
            // Returning without calling the base class keeps the dialog open, with the cursor back
            // in the field.
            return;
        }
    }
    TBaseForm::done(result);
}

bool TOrderCommentEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == CommentEdit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            done(mrOk);
            // Consumes the key, which could otherwise go on to the dialog and press a default
            // button.
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
