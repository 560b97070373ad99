# Provides the target jni_headers. The bridge only needs the JNI header and
# never links a virtual machine; the host's command and the tests that run
# one link JNI::JVM.
add_library(jni_headers INTERFACE)

if(CMAKE_CROSSCOMPILING AND WIN32)
  # The JDK here is a Linux one: its jni.h serves every platform, but the
  # platform part (jni_md.h) must be the Windows one, which we carry.
  find_path(QUILLMORPH_JNI_H jni.h
    PATHS /usr/lib/jvm/java-17-openjdk-amd64/include /usr/lib/jvm/default-java/include
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  target_include_directories(jni_headers INTERFACE
    ${CMAKE_SOURCE_DIR}/cmake/windows-jni ${QUILLMORPH_JNI_H})
else()
  # Prefer Debian's OpenJDK 17 over any other JDK installed beside it.
  if(NOT DEFINED ENV{JAVA_HOME})
    file(GLOB QUILLMORPH_JDK17 LIST_DIRECTORIES true /usr/lib/jvm/java-17-openjdk-*)
    if(QUILLMORPH_JDK17)
      list(GET QUILLMORPH_JDK17 0 QUILLMORPH_JDK17)
      set(ENV{JAVA_HOME} ${QUILLMORPH_JDK17})
    endif()
  endif()
  find_package(JNI REQUIRED COMPONENTS JVM)
  target_include_directories(jni_headers INTERFACE ${JNI_INCLUDE_DIRS})
endif()
