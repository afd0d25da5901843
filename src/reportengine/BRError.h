#pragma once
// The report engine's exception: a message only.
#include <QString>
#include <stdexcept>

class EBRError : public std::runtime_error {
public:
    explicit EBRError(const QString& Message) : std::runtime_error(Message.toStdString()), FMessage(Message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};
