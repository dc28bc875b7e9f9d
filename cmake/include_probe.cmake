# Compiles a one-line source that includes HEADER with the include roots a layer's library hands on, and
# checks that the layer rule holds: EXPECT=reject wants the header not found, EXPECT=accept a clean compile.
# Called with -DCOMPILER=<c++> -DSTANDARD=<flag> -DROOTS=<dir|dir...> -DSOURCE_DIR=<src> -DHEADER=<layer/x.h>
# -DEXPECT=reject|accept -DWORK_DIR=<dir>.
if(NOT EXISTS "${SOURCE_DIR}/${HEADER}")
  # A header that does not exist is not found by any layer; the check would prove nothing.
  message(FATAL_ERROR "${HEADER} does not exist under ${SOURCE_DIR}; choose a header that does")
endif()
string(MAKE_C_IDENTIFIER "${HEADER}" name)
set(source "${WORK_DIR}/include_probe_${EXPECT}_${name}.cpp")
file(WRITE "${source}" "#include \"${HEADER}\"\n")
string(REPLACE "|" ";" roots "${ROOTS}")
list(TRANSFORM roots PREPEND "-I")
execute_process(COMMAND "${COMPILER}" ${STANDARD} -fsyntax-only ${roots} "${source}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "accept")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "#include \"${HEADER}\" should compile with these roots:\n${roots}\n${output}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "#include \"${HEADER}\" compiled, so the layer sees a folder above it:\n${roots}")
else()
  string(REPLACE "." "\\." pattern "${HEADER}")
  if(NOT output MATCHES "${pattern}'?:? (No such file or directory|file not found)")
    message(FATAL_ERROR "#include \"${HEADER}\" failed for another reason than a missing root:\n${output}")
  endif()
endif()
