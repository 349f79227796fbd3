// The runtime's default terminate handler prints the pending exception's demangled type to a
// console that a GUI program does not have; linking it also links the demangler and the printf
// code behind it, a sixth of Kobu.exe. Defining the handler here keeps the library's own out:
// std::terminate, and so an exception nothing catches, ends the program at once.
#include <cstdlib>

namespace __gnu_cxx {

[[noreturn]] void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
