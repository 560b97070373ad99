#ifndef QUILLMORPH_HOST_STUB_HPP
#define QUILLMORPH_HOST_STUB_HPP

#include <jni.h>

#include <functional>
#include <string>
#include <vector>

// The two host routines the bridge imports, getVexoraJavaVM and Vexerror,
// defined by this library for programs that load the bridge without the
// stand-in host: the bridge binds to them by ordinary symbol lookup, so the
// program must export them (ENABLE_EXPORTS).
namespace testsupport {

// What getVexoraJavaVM returns; null stands for a host without a machine.
void setHostJavaVM(JavaVM *jvm);

// The texts Vexerror was asked to raise, formatted, in order.
std::vector<std::string> &raisedErrors();

// Called with each error's code as it is raised.
void onRaise(std::function<void(int code)> check);

}

#endif
