#pragma once

#include <string>

namespace tvx {

// value with exactly `decimals` digits after the separator, rounded to the nearest, the same in
// every C locale (printf's "%.2f" follows LC_NUMERIC, which a Qt program sets from the user's
// environment); the caller passes the user's decimal separator where one is wanted.
std::string fixedDecimals(double value, int decimals, char decimalSeparator = '.');

} // namespace tvx
