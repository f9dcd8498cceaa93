#pragma once

#include <QString>

namespace kavra {

// Base of every REST failure that carries an HTTP meaning. Its text form is the kind's fixed
// prefix immediately followed by the message.
class AppException {
public:
    enum class Kind { FetchData, BadRequest, Unauthorised };

    AppException(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}
    virtual ~AppException() = default;

    Kind kind() const { return kind_; }
    const QString& message() const { return message_; }
    QString prefix() const;
    QString toString() const { return prefix() + message_; }

private:
    Kind kind_;
    QString message_;
};

class FetchDataException : public AppException {
public:
    explicit FetchDataException(QString message = {}) : AppException(Kind::FetchData, std::move(message)) {}
};

class BadRequestException : public AppException {
public:
    explicit BadRequestException(QString message = {})
        : AppException(Kind::BadRequest, std::move(message)) {}
};

class UnauthorisedException : public AppException {
public:
    explicit UnauthorisedException(QString message = {})
        : AppException(Kind::Unauthorised, std::move(message)) {}
};

}  // namespace kavra
