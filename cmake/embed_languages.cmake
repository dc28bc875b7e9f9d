# Turns the built-in language texts into a C++ source so the programs need no data files at run time.
# Called with -DOUTPUT=<file.cpp> -DLANG_DIR=<dir> -DLANGUAGES=<Name:file,...> (in load order).
set(body "")
set(table "")
set(index 0)
string(REPLACE "," ";" languageList "${LANGUAGES}")
foreach(entry IN LISTS languageList)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  file(READ "${LANG_DIR}/${file}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR byteCount "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REPLACE "'\\x0a'," "'\\x0a',\n" bytes "${bytes}")
  string(APPEND body "const char kLanguage${index}[] = {\n${bytes}'\\0'};\n\n")
  string(APPEND table "    {\"${name}\", std::string_view(kLanguage${index}, ${byteCount})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from resources/lang by cmake/embed_languages.cmake; do not edit.\n"
  "#include \"common/builtin_languages.h\"\n\n"
  "namespace nodequest {\nnamespace {\n\n${body}"
  "const BuiltinLanguageText kTexts[] = {\n${table}};\n\n}  // namespace\n\n"
  "std::span<const BuiltinLanguageText> BuiltinLanguageTexts() { return kTexts; }\n\n"
  "}  // namespace nodequest\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
