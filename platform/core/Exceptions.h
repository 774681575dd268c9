#pragma once
// The platform's error classes. Every error the program raises derives from Exception, so
// the event dispatcher can catch what escapes a handler and show it in the standard error box.
#include <cstring>
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// File input or output failed.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// Raises EInOutError "<what> <name>: <the system's reason for error>".
[[noreturn]] inline void RaiseInOutError(const std::string& what, const std::string& name, int error)
{
    throw EInOutError(what + " " + name + ": " + std::strerror(error));
}

// A picture file could not be decoded.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// The media player's device refused an operation (no device open, a file it cannot play).
class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

// The FTP server answered with a reply the operation does not accept, or the connection failed.
class EFtpError : public Exception {
public:
    using Exception::Exception;
};

// A text is not a number in the platform's number syntax.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
