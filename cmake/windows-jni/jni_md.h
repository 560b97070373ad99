/* The platform part of the JNI definitions for 32-bit Windows, used with the
   JDK's own jni.h when cross-building: JNI functions use the __stdcall
   convention there, jint is 32 bits and jlong 64. */
#ifndef _JAVASOFT_JNI_MD_H_
#define _JAVASOFT_JNI_MD_H_

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint;
typedef long long jlong;
typedef signed char jbyte;

#endif
