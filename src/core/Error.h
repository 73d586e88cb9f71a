#pragma once

#include <stdexcept>
#include <string>

namespace tvx {

// Every failure caused by input or by the machine is an Error carrying the exact text the user
// sees. Subclasses exist only where a caller needs to tell one kind from another.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading past the end of a stream where the data promised more bytes.
class StreamReadError : public Error {
public:
    StreamReadError() : Error("Stream read error") {}
};

class StreamWriteError : public Error {
public:
    StreamWriteError() : Error("Stream write error") {}
};

// Damaged compressed data: the zlib layer's own error text.
class ZlibError : public Error {
public:
    ZlibError() : Error("Error") {}
};

} // namespace tvx
