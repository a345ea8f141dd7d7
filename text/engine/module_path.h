// Where the code of this front end was loaded from: the program itself,
// or a shared library (libvokadic-text.so) that a program of any name
// loaded, which finds the engine library beside its own file.
#ifndef VOKADIC_TEXT_ENGINE_MODULE_PATH_H_
#define VOKADIC_TEXT_ENGINE_MODULE_PATH_H_

#include <string>

namespace vokadic::text {

// The folder of the shared library this code is part of; empty when it
// is linked into the program (whose folder ExecutablePath gives) or
// cannot be told.
std::string SharedModuleFolder();

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_ENGINE_MODULE_PATH_H_
