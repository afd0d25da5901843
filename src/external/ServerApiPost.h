#pragma once
// One post of the web reporting interface: the command name and its form fields in the order
// they are added, each written in its value form (integers and money as plain decimal text,
// dates, times and names URL-encoded with the service's own encoder), joined by "&" into the
// body that is posted as it is.
//
//     TServerApiPost post(u"del_kintai"_s);
//     post.AddInteger(u"store_no"_s, 1);
//     post.AddEncoded(u"data_date"_s, u"2026-08-05"_s);
//     post.Body();   // "store_no=1&data_date=2026-08-05"

#include "platform/Currency.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Letters, digits, "@" and ! $ ' ( ) * - . _ stay, a blank becomes "+", every other character
// "%XX" per byte of its UTF-8 form.
QString ServerApiUrlEncode(const QString& text);
// The reverse, for the log: "+" is a blank, "%XX" a byte; a "%" without two hex digits stays.
QString ServerApiUrlDecode(const QByteArray& bytes);

class TServerApiPost {
public:
    explicit TServerApiPost(QString command) : FCommand(std::move(command)) {}

    QString Command() const { return FCommand; }
    void AddInteger(const QString& name, qint64 value) { Add(name, QString::number(value)); }
    void AddMoney(const QString& name, const Currency& value) { Add(name, value.ToString()); }
    // A value read from the database in its text form, empty for NULL.
    void AddText(const QString& name, const QString& value) { Add(name, value); }
    void AddText(const QString& name, const std::optional<qint64>& value)
    {
        Add(name, value ? QString::number(*value) : QString());
    }
    void AddEncoded(const QString& name, const QString& value) { Add(name, ServerApiUrlEncode(value)); }
    // "utf8=1": the names of the post are UTF-8.
    void AddUtf8Flag() { Add(QStringLiteral("utf8"), QStringLiteral("1")); }

    QStringList Fields() const { return FFields; }
    QByteArray Body() const { return FFields.join(u'&').toUtf8(); }

private:
    void Add(const QString& name, const QString& value) { FFields << name + u'=' + value; }

    QString FCommand;
    QStringList FFields;
};
