// Programmer errors of the framework (a lookup of something never registered, a second
// registration under the same key, a component used before it was registered) are thrown as
// MisuseError. The message names the type involved and says how to fix the call.
#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Framework {

class MisuseError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Readable name of a type for messages ("Zarn::Data::IAccountData", not its mangled form).
std::string TypeName(const std::type_info& type);

} // namespace Framework
