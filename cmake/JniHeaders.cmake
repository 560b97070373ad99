# Provides the target jni_headers. The bridge only needs the JNI header and
# never links a virtual machine; the host's command and the tests that run
# one link JNI::JVM. Both come from the JDK whose javac CMake finds (on
# Debian, the default-jdk alternative), so that headers, library and
# compiler agree.
add_library(jni_headers INTERFACE)

find_package(Java 17 REQUIRED COMPONENTS Development)
# javac is a link into the JDK's bin/: the JDK is two levels above its target.
file(REAL_PATH ${Java_JAVAC_EXECUTABLE} javac)
cmake_path(GET javac PARENT_PATH jdk_bin)
cmake_path(GET jdk_bin PARENT_PATH QUILLMORPH_JDK)

if(CMAKE_CROSSCOMPILING AND WIN32)
  # The JDK here is a Linux one: its jni.h serves every platform, but the
  # platform part (jni_md.h) must be the Windows one, which we carry.
  target_include_directories(jni_headers INTERFACE ${CMAKE_SOURCE_DIR}/cmake/windows-jni ${QUILLMORPH_JDK}/include)
else()
  set(JAVA_HOME ${QUILLMORPH_JDK})
  find_package(JNI REQUIRED COMPONENTS JVM)
  target_include_directories(jni_headers INTERFACE ${JNI_INCLUDE_DIRS})
endif()
