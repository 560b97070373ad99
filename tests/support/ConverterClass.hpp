#ifndef QUILLMORPH_CONVERTER_CLASS_HPP
#define QUILLMORPH_CONVERTER_CLASS_HPP

namespace testsupport {

// The Java converter's class, as JNI names it: what the proxy's classPath()
// must return, and what the test converters are found as.
constexpr const char *converterClassPath = "org/vexora/toolboxes/quillmorph/XMLConvert5";

}

#endif
