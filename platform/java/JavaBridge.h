// The Java interop seam: open a Java class by name, call its static methods that take
// text arguments and return nothing, release it. A phone build plugs a JNI runtime in
// with Java::setRuntime; on this machine there is no Java, so by default no class can
// be opened (openClass gives null) and callers must cope with that.
//
//   auto cls = javabridge::Java::openClass("com.example.Bridge");
//   if (cls) cls->callStatic("receive", {"{...}"});
//   javabridge::Java::release(cls);
//
// FakeJava.h holds the in-process double used by tests and the headless run.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace javabridge {

class JavaClass {
public:
    virtual ~JavaClass() = default;
    virtual const std::string& name() const = 0;
    // Calls `static void method(String...)`. Unknown methods are the runtime's concern.
    virtual void callStatic(const std::string& method, const std::vector<std::string>& args) = 0;
};
using ClassHandle = std::shared_ptr<JavaClass>;

class JavaRuntime {
public:
    virtual ~JavaRuntime() = default;
    // Null when the class cannot be found.
    virtual ClassHandle openClass(const std::string& name) = 0;
    virtual void releaseClass(const ClassHandle& cls) = 0;
};

class Java {
public:
    // The process-wide runtime; null means no Java on this platform.
    static void setRuntime(std::shared_ptr<JavaRuntime> runtime);
    static std::shared_ptr<JavaRuntime> runtime();

    static ClassHandle openClass(const std::string& name);
    // Releases and clears the handle; a null handle is ignored.
    static void release(ClassHandle& cls);
};

} // namespace javabridge
