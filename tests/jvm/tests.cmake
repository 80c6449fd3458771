# The Java host test: the game library loaded into the JDK's JVM and driven through the
# renderer natives, once with the host's PXJni class and once without it.
include(UseJava)

set(FT_JVM_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(ft_jvm_hooks SHARED ${FT_JVM_DIR}/TestHooks.cpp)
# The yoga station's root: the tilt case reads and steers the running yoga round.
target_link_libraries(ft_jvm_hooks PRIVATE fitnesstrail ft_root_bridge_jni ft_root_station_yoga)
target_compile_options(ft_jvm_hooks PRIVATE ${FT_WARNINGS})

set(CMAKE_JAVA_COMPILE_FLAGS -Xlint:all -Werror --release 17)
# The host's classes without PXJni, as a host that offers no services would ship them.
add_jar(ft_host_without_bridge
  SOURCES ${FT_HOST_JAVA_DIR}/GameRenderer.java ${FT_HOST_JAVA_DIR}/PubShareService.java
  OUTPUT_NAME ft-host-without-bridge
  OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/jvm)
add_jar(ft_jvm_test
  SOURCES
    ${FT_JVM_DIR}/src/org/fitnesstrail/hosttest/HostBridgeJvmTest.java
    ${FT_JVM_DIR}/src/org/fitnesstrail/hosttest/TestHooks.java
  INCLUDE_JARS fitnesstrail_host
  OUTPUT_NAME ft-jvm-test
  OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/jvm)

get_target_property(FT_HOST_JAR fitnesstrail_host JAR_FILE)
get_target_property(FT_HOST_WITHOUT_BRIDGE_JAR ft_host_without_bridge JAR_FILE)
get_target_property(FT_JVM_TEST_JAR ft_jvm_test JAR_FILE)

set(FT_JVM_ENV "")
if(FT_SANITIZE)
  # The JVM is not instrumented: the runtimes must come first, and the JVM's own use of
  # SIGSEGV (null checks, safepoints) must stay its own.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE FT_LIBASAN OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so
    OUTPUT_VARIABLE FT_LIBUBSAN OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(FT_JVM_ENV
    "LD_PRELOAD=${FT_LIBASAN}:${FT_LIBUBSAN}"
    "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0")
endif()
if(FT_TSAN)
  # The same for the thread sanitizer; a report fails the run through its exit code.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libtsan.so
    OUTPUT_VARIABLE FT_LIBTSAN OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(FT_JVM_ENV
    "LD_PRELOAD=${FT_LIBTSAN}"
    "TSAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0:exitcode=66:suppressions=${FT_JVM_DIR}/tsan.supp")
endif()

foreach(mode with-bridge without-bridge)
  if(mode STREQUAL "with-bridge")
    set(classpath "${FT_JVM_TEST_JAR}:${FT_HOST_JAR}")
  else()
    set(classpath "${FT_JVM_TEST_JAR}:${FT_HOST_WITHOUT_BRIDGE_JAR}")
  endif()
  add_test(NAME jvm_host_${mode}
    COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.awt.headless=true
      -cp ${classpath} org.fitnesstrail.hosttest.HostBridgeJvmTest
      $<TARGET_FILE:fitnesstrail> $<TARGET_FILE:ft_jvm_hooks> ${FT_RESOURCES_DIR} ${mode})
  # -Xcheck:jni reports misuse (a pending exception, leaked local references) as warnings.
  set_tests_properties(jvm_host_${mode} PROPERTIES
    TIMEOUT 120
    FAIL_REGULAR_EXPRESSION "WARNING in native method;FATAL ERROR in native method;WARNING: JNI local refs"
    ENVIRONMENT "${FT_JVM_ENV}")
endforeach()
