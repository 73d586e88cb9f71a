#pragma once

// A limit on the size of the files this process writes (RLIMIT_FSIZE), for as long as the object
// lives: the system then refuses writes past it ("File too large"), as a full disk refuses them
// ("No space left on device"), through the same failing write. The signal the system sends with
// the refusal is ignored meanwhile, so the write reports the error instead of ending the test.

#include <signal.h>
#include <sys/resource.h>

#include <stdexcept>

namespace tvx::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &m_old) != 0) throw std::runtime_error("getrlimit failed");
        m_oldSignal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    sighandler_t m_oldSignal = SIG_DFL;
};

} // namespace tvx::testing
