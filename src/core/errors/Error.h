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

// Connecting, sending or reading the response failed. The text is the HTTP library's; the
// cause says what happened in terms a caller can put in its own words.
class TransportError : public Error {
public:
    enum class Cause {
        Other,
        Refused,       // nothing listens at the address
        Unreachable,   // no route to the address
        HostNotFound,  // the name does not resolve
        TimedOut,      // the time given ran out
        Untrusted,     // the certificate is not trusted
        SecureChannel, // TLS could not be set up
        BrokenOff,     // the connection ended before the whole answer
        NoAnswer,      // the peer closed without a byte of an answer
        NotUnderstood, // the answer is not HTTP as we speak it
        Cancelled,     // ended by our side
    };

    explicit TransportError(QString text, Cause cause = Cause::Other)
        : Error(std::move(text))
        , m_cause(cause)
    {
    }
    Cause cause() const noexcept { return m_cause; }

private:
    Cause m_cause;
};

// The request did not end within the time it was given.
class TimeoutError : public TransportError {
public:
    explicit TimeoutError(QString text)
        : TransportError(std::move(text), Cause::TimedOut)
    {
    }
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
