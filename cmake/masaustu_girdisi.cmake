# Install step: writes the desktop entry with the installed program's full
# path in Exec and TryExec, so the menu starts it at once: a new ~/.local/bin
# joins PATH only at the next login. Reads the prefix at install time (also
# `--prefix` and DESTDIR); VESIKON_GIRDI_KAYNAGI is the entry of the source
# tree, whose Exec line is replaced.
set(program "${CMAKE_INSTALL_PREFIX}/bin/vesikon")

# A desktop-entry string: backslashes and control characters escaped.
function(dizgi_kacir deger sonuc)
  string(REPLACE "\\" "\\\\" deger "${deger}")
  string(REPLACE "\n" "\\n" deger "${deger}")
  string(REPLACE "\t" "\\t" deger "${deger}")
  string(REPLACE "\r" "\\r" deger "${deger}")
  set(${sonuc} "${deger}" PARENT_SCOPE)
endfunction()

# Exec holds one quoted argument: inside the quotes a backslash, a double
# quote, a backquote and a dollar sign take a backslash, and a percent sign
# is doubled; then the whole value is escaped as a string.
set(arguman "${program}")
foreach(isaret "\\" "\"" "`" "$")
  string(REPLACE "${isaret}" "\\${isaret}" arguman "${arguman}")
endforeach()
string(REPLACE "%" "%%" arguman "${arguman}")
dizgi_kacir("\"${arguman}\"" exec)
dizgi_kacir("${program}" try_exec)

file(READ "${VESIKON_GIRDI_KAYNAGI}" metin)
string(FIND "${metin}" "\nExec=" bas)
if(bas EQUAL -1)
  message(FATAL_ERROR "${VESIKON_GIRDI_KAYNAGI} has no Exec line")
endif()
math(EXPR bas "${bas} + 1")
string(SUBSTRING "${metin}" 0 ${bas} once)
string(SUBSTRING "${metin}" ${bas} -1 sonra)
string(FIND "${sonra}" "\n" son)
string(SUBSTRING "${sonra}" ${son} -1 sonra)

set(hedef "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/Orlavik.Vesikon.desktop")
message(STATUS "Installing: ${hedef}")
file(WRITE "${hedef}" "${once}TryExec=${try_exec}\nExec=${exec}${sonra}")
file(CHMOD "${hedef}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${hedef}")
