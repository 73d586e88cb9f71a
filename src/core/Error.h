#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

namespace tvx {

// Every failure caused by input or by the machine is an Error carrying the exact text the user
// sees. Subclasses exist only where a caller needs to tell one kind from another.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading past the end of a stream where the data promised more bytes, or a read the system
// refused: then the file's name and the system's reason follow the text, so that a message says
// which file failed and why ("Stream read error in file "/a/b.boa". Input/output error").
class StreamReadError : public Error {
public:
    StreamReadError() : Error("Stream read error") {}
    StreamReadError(const std::string& path, int error)
        : Error("Stream read error in file \"" + path + "\". " + std::strerror(error)) {}
};

// A stream that takes fewer bytes than it is given; for a file, with its name and the system's
// reason ("Stream write error in file "/a/b.bmp". No space left on device").
class StreamWriteError : public Error {
public:
    StreamWriteError() : Error("Stream write error") {}
    StreamWriteError(const std::string& path, int error)
        : Error("Stream write error in file \"" + path + "\". " + std::strerror(error)) {}
};

// Damaged compressed data: the zlib layer's own error text.
class ZlibError : public Error {
public:
    ZlibError() : Error("Error") {}
};

} // namespace tvx
