#pragma once
// The one exception class the fiscal toolkit raises. Messages are Portuguese texts
// meant for the user; what() gives them in UTF-8.
#include <QString>
#include <stdexcept>

namespace vorq {

class EVorqDFeException : public std::runtime_error {
public:
    explicit EVorqDFeException(const QString& msg)
        : std::runtime_error(msg.toStdString()), FMessage(msg) {}
    // The toolkit's messages are native texts already, so both constructors keep them as given.
    static EVorqDFeException Create(const QString& msg) { return EVorqDFeException(msg); }
    static EVorqDFeException CreateDef(const QString& msg) { return EVorqDFeException(msg); }
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// Raised by the certificate back-ends when no private key can be reached.
class EVorqDFeExceptionNoPrivateKey : public EVorqDFeException {
public:
    using EVorqDFeException::EVorqDFeException;
};

} // namespace vorq
