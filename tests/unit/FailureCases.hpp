/*
 * Holds one table of scripted failures for parameterized tests to run row by row. A row's function
 * changes the fake JNI's script before the code under test runs, and its other fields say what
 * must come out: the stage that fails, the exception's exact type and its whole text. The entry's
 * failure test applies only the script, because the entry turns each failure into one raised
 * error.
 */
#ifndef QUILLMORPH_FAILURE_CASES_HPP
#define QUILLMORPH_FAILURE_CASES_HPP

#include "ConverterClass.hpp"
#include "FakeJni.hpp"
#include "JniBadAllocException.hpp"
#include "JniCallMethodException.hpp"
#include "JniClassNotFoundException.hpp"
#include "JniException.hpp"
#include "JniMethodNotFoundException.hpp"
#include "JniMonitorException.hpp"
#include "JniObjectCreationException.hpp"
#include "NamedCase.hpp"

#include <functional>
#include <string>
#include <typeinfo>

namespace testsupport {

// The stack trace of the fake's default throwable.
inline const std::string twoFrames = " at A.process(A.java:1)\n at B.main(B.java:2)\n";

// Each point where the proxy can fail, for the proxy's and the entry's tests.
struct FailureCase : testsupport::NamedCase {
    std::function<void(FakeJni::Script &)> script;
    // True when the proxy's constructor must throw, false when it must succeed and the later
    // process call must throw.
    bool duringConstruction;
    // A pointer, since type_info cannot be copied; the object that typeid names lives until the
    // program ends.
    const std::type_info *kind;
    std::string text;
    // Local references the virtual machine made that the proxy never saw;
    // only a local frame around the call can free them.
    int heldByTheMachine = 0;
};

using namespace JovikException;
// A std::string, so that the rows can join it to literals with +. It and twoFrames must stay above
// the table: inline variables are initialized in the order of their definitions, and the rows read
// both.
inline const std::string classPath = converterClassPath;

// The failing numbers count from one and pick the stage. A failingGlobalRef of 1 hits the class
// and 2 the object; a failingString of 1 hits the input path and 2 the output path; a
// failingAttach of 1 fails construction and 2 fails process.
inline const FailureCase failureCases[] = {
        FailureCase{"AttachFails", [](FakeJni::Script &s) { s.failingAttach = 1; }, true, &typeid(JniException),
                    "the current thread could not be attached to the Java virtual machine\n"},
        FailureCase{"ClassNotFound", [](FakeJni::Script &s) { s.classMissing = true; }, true,
                    &typeid(JniClassNotFoundException), "Could not get the Class " + classPath + "."},
        FailureCase{"ClassGlobalReference", [](FakeJni::Script &s) { s.failingGlobalRef = 1; }, true,
                    &typeid(JniObjectCreationException), "Could not instantiate the object " + classPath + "."},
        FailureCase{"NoDefaultConstructor", [](FakeJni::Script &s) { s.missingMethods.insert("<init>"); }, true,
                    &typeid(JniObjectCreationException), "Could not instantiate the object " + classPath + "."},
        FailureCase{"ClassGlobalReferenceWithNothingPending",
                    [](FakeJni::Script &s) {
                        s.failingGlobalRef = 1;
                        // With no exception pending, the null reference is the one sign of
                        // failure, and the outcome must still match the ClassGlobalReference row.
                        s.globalRefFailsSilently = true;
                    },
                    true, &typeid(JniObjectCreationException), "Could not instantiate the object " + classPath + "."},
        FailureCase{"ConstructorThrows", [](FakeJni::Script &s) { s.constructorThrows = true; }, true,
                    &typeid(JniObjectCreationException), "Could not instantiate the object " + classPath + ".", 1},
        FailureCase{"ObjectAllocation", [](FakeJni::Script &s) { s.objectAllocationFails = true; }, true,
                    &typeid(JniObjectCreationException), "Could not instantiate the object " + classPath + "."},
        FailureCase{"ObjectGlobalReference", [](FakeJni::Script &s) { s.failingGlobalRef = 2; }, true,
                    &typeid(JniObjectCreationException), "Could not instantiate the object " + classPath + "."},
        FailureCase{"AttachFailsInProcess", [](FakeJni::Script &s) { s.failingAttach = 2; }, false,
                    &typeid(JniException), "the current thread could not be attached to the Java virtual machine\n"},
        FailureCase{"NoProcess", [](FakeJni::Script &s) { s.missingMethods.insert("process"); }, false,
                    &typeid(JniMethodNotFoundException), "Could not access to the method process."},
        FailureCase{"InputString", [](FakeJni::Script &s) { s.failingString = 1; }, false,
                    &typeid(JniBadAllocException), "Error no more memory."},
        FailureCase{"OutputString", [](FakeJni::Script &s) { s.failingString = 2; }, false,
                    &typeid(JniBadAllocException), "Error no more memory."},
        FailureCase{"ProcessThrows", [](FakeJni::Script &s) { s.processThrows = true; }, false,
                    &typeid(JniCallMethodException),
                    "Exception when calling Java method : converter failed\n" + twoFrames}};

}

#endif
