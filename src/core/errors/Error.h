#pragma once

#include <QString>
#include <QByteArray>

#include <exception>

namespace lorvan {

// Base of every error the core raises. Containers catch it and keep text(), which the
// screens show unchanged; what() is the same text in UTF-8 for the console.
class Error : public std::exception {
public:
    explicit Error(QString text);
    const QString &text() const noexcept { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// The text of a request address could not be parsed as a URI; nothing was sent.
class UriError : public Error {
public:
    using Error::Error;
};

// Connecting, sending or reading the response failed.
class TransportError : public Error {
public:
    using Error::Error;
};

// The request did not end within the time it was given.
class TimeoutError : public TransportError {
public:
    using TransportError::TransportError;
};

// A body is not valid JSON, or its bytes are not valid in their character set.
class FormatError : public Error {
public:
    using Error::Error;
};

// Decoded JSON has the wrong shape for the record or answer it should become.
class TypeError : public Error {
public:
    using Error::Error;
};

// The preferences store or the secure credential store cannot be used.
class StoreError : public Error {
public:
    using Error::Error;
};

// Text form of whatever escaped: our own errors give their text, anything else its what().
QString errorText(const std::exception &error);

} // namespace lorvan
