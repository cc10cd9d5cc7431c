#include "Shell/MonoSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string MonoSingletonDetail::TypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Namespaced classes keep only their own name, as the objects are named after the class.
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
