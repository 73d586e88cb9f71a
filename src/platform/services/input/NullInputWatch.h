#pragma once

#include "InputWatch.h"

#include <string>

namespace tvx {

// Stands where the desktop's input cannot be watched: start() throws an Error with the reason,
// and no event ever arrives.
class NullInputWatch : public InputWatch {
public:
    explicit NullInputWatch(std::string reason) : m_reason(std::move(reason)) {}

    void start(InputEvents& events) override;

private:
    std::string m_reason;
};

} // namespace tvx
